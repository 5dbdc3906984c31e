// Whole races on the scripted devices: the core alone. The clock is virtual,
// so pauses cost nothing, and the display only counts frames, so a figure is
// the dialogue, the arithmetic and the screen model of one race.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "flow/main_flow.hpp"
#include "journal/journal_format.hpp"
#include "race/horse_work.hpp"
#include "rating/performance_class.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journaled_run.hpp"
#include "scripted/scripted_devices.hpp"
#include "support/sample_card.hpp"

namespace {

using zeltran::RunEnd;

// Counts the distinct frames it is asked to show.
class CountingDisplay : public zeltran::Display {
public:
    void show(const zeltran::Screen& screen) override {
        if (frames > 0 && screen.generation() == shown_) return;
        shown_ = screen.generation();
        ++frames;
    }
    std::int64_t frames = 0;

private:
    std::uint64_t shown_ = 0;
};

using zeltran::test::add;
using zeltran::test::Answers;

bool scriptOutOfStep = false;

// One race of `horses` (at most 15) horses on a card; with `report`, the
// race report is printed and saved.
Answers race(int horses, bool report) {
    Answers a = {"belmont", "06/15/94", "3", "3"};
    add(a, zeltran::test::raceHorses(horses));
    if (report)
        add(a, {"y", "y", "results"});
    else
        add(a, {"n", "n"});
    a.push_back("n");  // no other race: the farewell
    return a;
}

struct Outcome {
    bool farewell = false;
    bool allTyped = false;
    std::int64_t frames = 0;
    std::size_t reportBytes = 0;
};

Outcome runRace(const Answers& answers) {
    zeltran::scripted::VirtualClock clock;
    zeltran::scripted::ScriptedKeys keys(clock);
    CountingDisplay display;
    zeltran::scripted::FakePrinter printer;
    zeltran::scripted::FakeResultsFiles files;
    keys.type(" ");  // the title screen's key
    for (const std::string& answer : answers) keys.type(answer + "\n");
    zeltran::scripted::FakeSettingsFile settingsFile;
    zeltran::CardConsole console(zeltran::Devices{display, keys, clock, printer, files, settingsFile});
    Outcome out;
    try {
        out.farewell = zeltran::runProgram(console) == RunEnd::farewell;
    } catch (const zeltran::scripted::ScriptEnded&) {
        return out;
    }
    out.allTyped = keys.exhausted();
    out.frames = display.frames;
    out.reportBytes = printer.paper.size();
    for (const auto& [name, bytes] : files.files) out.reportBytes += bytes.size();
    return out;
}

void raceBenchmark(benchmark::State& state, bool report) {
    const int horses = static_cast<int>(state.range(0));
    const Answers answers = race(horses, report);
    // A script out of step with the dialogue would time something else.
    const Outcome check = runRace(answers);
    if (!check.farewell || !check.allTyped || (report && check.reportBytes == 0)) {
        state.SkipWithError("the typed race did not reach the farewell as scripted");
        scriptOutOfStep = true;
        return;
    }
    for (auto _ : state) {
        Outcome out = runRace(answers);
        benchmark::DoNotOptimize(out);
    }
    state.counters["horses"] = horses;
    state.counters["frames"] = static_cast<double>(check.frames);
    state.counters["horses/s"] = benchmark::Counter(horses, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Race(benchmark::State& state) { raceBenchmark(state, false); }
void BM_RaceWithReport(benchmark::State& state) { raceBenchmark(state, true); }

BENCHMARK(BM_Race)->Arg(1)->Arg(10)->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceWithReport)->Arg(15)->Unit(benchmark::kMicrosecond);

// The four ratings alone, exact quotients and trace, for 30,000 horses of
// varied totals at the default factors and at 80: the arithmetic a card
// library of 3,000 races of 10 horses meets on import.
void BM_PerformanceClass(benchmark::State& state) {
    std::vector<zeltran::PerformanceAnswers> horses;
    for (int i = 0; i < 30000; ++i) {
        const auto races = static_cast<std::int16_t>(5 + i % 6);
        const auto field = static_cast<std::int16_t>(races * (8 + i % 5));
        horses.push_back({races, field, static_cast<std::int16_t>(races + i % 37),
                          static_cast<std::int16_t>(races + i % 41), static_cast<std::int16_t>(i % 9),
                          static_cast<std::int16_t>(i % 4)});
    }
    for (auto _ : state) {
        long long sum = 0;
        for (std::size_t i = 0; i < horses.size(); ++i) {
            const float factor = i % 2 == 0 ? 100.0f : 80.0f;
            sum += zeltran::computePerformanceClass(horses[i], 3, factor, factor).pcr;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["horses/s"] =
        benchmark::Counter(static_cast<double>(horses.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PerformanceClass)->Unit(benchmark::kMillisecond);

// The journal of a card of `races` races of 15 horses, typed on the scripted
// devices; empty when the script falls out of step.
std::string cardJournal(int races) {
    Answers a = {"belmont", "06/15/94"};
    for (int r = 1; r <= races; ++r) {
        add(a, {std::to_string(r), "3"});
        add(a, zeltran::test::raceHorses(15));
        add(a, {"n", "n", r < races ? "y" : "n"});
    }
    zeltran::scripted::VirtualClock clock;
    zeltran::scripted::ScriptedKeys keys(clock);
    CountingDisplay display;
    zeltran::scripted::FakePrinter printer;
    zeltran::scripted::FakeResultsFiles files;
    zeltran::scripted::FakeSettingsFile settingsFile;
    keys.type(" ");  // the title screen's key
    for (const std::string& answer : a) keys.type(answer + "\n");
    zeltran::scripted::JournalText store;
    store.append(zeltran::journalHeader());
    zeltran::JournaledRun run(zeltran::Devices{display, keys, clock, printer, files, settingsFile}, &store);
    try {
        if (run.run() != RunEnd::farewell || !keys.exhausted()) return {};
    } catch (const zeltran::scripted::ScriptEnded&) {
        return {};
    }
    return store.text;
}

// --report of a whole card in the process: replaying the journal, the
// dialogue of every race and the report bytes.
void BM_ReportOfCard(benchmark::State& state) {
    const std::string journal = cardJournal(static_cast<int>(state.range(0)));
    if (journal.empty()) {
        state.SkipWithError("the typed card did not reach the farewell as scripted");
        scriptOutOfStep = true;
        return;
    }
    zeltran::scripted::FakeSettingsFile settingsFile;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const int status = zeltran::writeBatch(
            zeltran::BatchKind::report, "card", journal, settingsFile, [&](std::string_view t) { bytes += t.size(); },
            [](std::string_view) {});
        benchmark::DoNotOptimize(status);
    }
    state.counters["races"] = static_cast<double>(state.range(0));
    state.counters["report bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_ReportOfCard)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The card for timing the program's own --report: written on request.
    if (const char* path = std::getenv("ZELTRAN_CARD_JOURNAL")) {
        const std::string journal = cardJournal(12);
        std::FILE* file = std::fopen(path, "w");
        if (journal.empty() || file == nullptr ||
            std::fwrite(journal.data(), 1, journal.size(), file) != journal.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "race_benchmark: the card journal could not be written to %s\n", path);
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return scriptOutOfStep ? 1 : 0;
}
