// What the figures have been worth and the odds model, in the process, over
// the simulated library of 3,000 races of 10 horses: --stats after the
// library is read, the fit alone (and on its rows, from 0 and from the fit
// of one race fewer), its check on the newest fifth, and --odds
// of the card journal named by ZELTRAN_CARD_JOURNAL (12 races of 15 horses)
// with the fit. --stats streams the races from a library in memory. The program's own times, reading the library file,
// are stats_bench.py's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/sqlite_card_library.hpp"
#include "race_simulator.hpp"
#include "scripted/scripted_devices.hpp"
#include "stats/figure_stats.hpp"
#include "stats/model_check.hpp"
#include "stats/model_rows.hpp"
#include "stats/odds_model.hpp"
#include "stats/stats_text.hpp"
#include "stats_modes/library_races.hpp"
#include "stats_modes/stats_modes.hpp"

namespace {

const std::vector<zeltran::StoredRace>& library() {
    static const std::vector<zeltran::StoredRace> races = zeltran::sim::storedRaces(zeltran::sim::simulateLibrary({}));
    return races;
}

void BM_StatsOfLibrary(benchmark::State& state) {
    zeltran::SqliteCardLibrary stored(":memory:");
    std::vector<zeltran::LibraryRace> races;
    std::vector<std::pair<zeltran::RaceKey, zeltran::RaceResults>> results;
    for (const zeltran::StoredRace& race : library()) {
        races.push_back(race.race);
        if (race.results) results.emplace_back(zeltran::keyOf(race.race.card), *race.results);
    }
    stored.storeRaces(races);
    stored.storeResults(results);
    std::size_t bytes = 0;
    for (auto _ : state) {
        zeltran::StatsRequest request;
        bytes = 0;
        zeltran::writeStats(stored, request, [&](std::string_view t) { bytes += t.size(); });
    }
    state.counters["races"] = static_cast<double>(library().size());
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FitOfLibrary(benchmark::State& state) {
    const std::vector<zeltran::StatsRace> races = zeltran::statsRacesOf(library());
    int iterations = 0;
    for (auto _ : state) {
        const zeltran::OddsModel model = zeltran::fitOddsModel(races);
        iterations = model.iterations;
        benchmark::DoNotOptimize(model);
    }
    state.counters["Newton steps"] = iterations;
}

// The fit on the rows alone, made once: from 0, and from the fit of the
// library one race before, as a refit after a write starts.
void BM_FitOfRows(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    zeltran::ModelRows rows;
    zeltran::ModelRows before;
    const std::vector<zeltran::StatsRace> races = zeltran::statsRacesOf(library());
    for (std::size_t r = 0; r < races.size(); ++r) {
        rows.add(races[r]);
        if (r + 1 < races.size()) before.add(races[r]);
    }
    const zeltran::FeatureRow start = warm ? zeltran::fitOddsModel(before).coefficients : zeltran::FeatureRow{};
    int iterations = 0;
    for (auto _ : state) {
        const zeltran::OddsModel model = zeltran::fitOddsModel(rows, start);
        iterations = model.iterations;
        benchmark::DoNotOptimize(model);
    }
    state.SetLabel(warm ? "from the last fit" : "from 0");
    state.counters["Newton steps"] = iterations;
}

void BM_ModelCheckOfLibrary(benchmark::State& state) {
    const std::vector<zeltran::StatsRace> races = zeltran::statsRacesOf(library());
    for (auto _ : state) benchmark::DoNotOptimize(zeltran::checkModel(races));
}

std::string cardJournal() {
    const char* path = std::getenv("ZELTRAN_CARD_JOURNAL");
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    std::string text;
    if (!file) return text;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// The fit on the library and the card replayed, as --odds does once the
// library is read.
void BM_OddsOfCard(benchmark::State& state) {
    const std::string journal = cardJournal();
    if (journal.empty()) {
        state.SkipWithError("no card journal: set ZELTRAN_CARD_JOURNAL (make bench writes one)");
        return;
    }
    zeltran::scripted::FakeSettingsFile settingsFile;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const int status = zeltran::writeOdds(
            "card", journal, settingsFile, zeltran::libraryModel(library()), false,
            [&](std::string_view t) { bytes += t.size(); }, [](std::string_view) {});
        benchmark::DoNotOptimize(status);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_StatsOfLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitOfLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitOfRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelCheckOfLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OddsOfCard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
