// The card library on a real SQLite file: a live run's insert at the results
// table, and (on request) the journals that import_bench.py imports.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/screen.hpp"
#include "journal/journal_format.hpp"
#include "library/sqlite_card_library.hpp"
#include "numbers/conversions.hpp"
#include "replay/journaled_run.hpp"
#include "scripted/scripted_devices.hpp"
#include "support/sample_card.hpp"

namespace {

namespace fs = std::filesystem;
using zeltran::test::add;
using zeltran::test::Answers;

class NoDisplay : public zeltran::Display {
public:
    void show(const zeltran::Screen&) override {}
};

// A race of `horses` horses as the results table hands it to the library.
zeltran::LibraryRace race(std::int16_t number, int horses) {
    zeltran::LibraryRace race;
    race.card = {"SARATOGA", "08/14/26", zeltran::dayNumber("08/14/26"), number, 4, 6, " (6 furlongs)"};
    race.journal = "/home/user/.local/state/zeltran/2026-08-14_12-00-00.journal";
    race.firstLine = 10;
    race.lastLine = 400;
    for (int i = 0; i < horses; ++i) {
        zeltran::LibraryHorse horse;
        horse.row.name = std::string(zeltran::test::horseName(i));
        horse.row.figures = {false,
                             true,
                             62,
                             68,
                             0.4f,
                             125,
                             zeltran::Rec::neutral,
                             zeltran::ShapeMark::plus,
                             zeltran::ShapeMark::neutral,
                             true,
                             70.3f,
                             "ig,sg,w,"};
        horse.abilitySeconds = 70.6;
        race.horses.push_back(horse);
    }
    return race;
}

// The insert at the results table: one transaction, a race of 10 horses
// replacing itself (the library holds 3,000 others), or new races.
void BM_LiveInsert(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("zeltran-library-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        zeltran::SqliteCardLibrary library(folder / "cards.sqlite");
        for (std::int16_t n = 1000; n < 4000; ++n) library.store(race(n, 10));
        const bool replacing = state.range(0) == 1;
        std::int16_t next = 1;
        for (auto _ : state) library.store(race(replacing ? 1 : next++, 10));
        state.SetLabel(replacing ? "the same race again" : "a new race each time");
    }
    fs::remove_all(folder);
}

BENCHMARK(BM_LiveInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

// A card of 10 races of 10 horses at `track`, typed on the scripted devices
// with its journal kept; empty when the script falls out of step.
std::string cardJournal(const std::string& track) {
    Answers a = {track, "06/15/94"};
    for (int r = 1; r <= 10; ++r) {
        add(a, {std::to_string(r), "3"});
        add(a, zeltran::test::raceHorses(10));
        add(a, {"n", "n", r < 10 ? "y" : "n"});
    }
    zeltran::scripted::VirtualClock clock;
    zeltran::scripted::ScriptedKeys keys(clock);
    NoDisplay display;
    zeltran::scripted::FakePrinter printer;
    zeltran::scripted::FakeResultsFiles files;
    zeltran::scripted::FakeSettingsFile settingsFile;
    keys.type(" ");  // the title screen's key
    for (const std::string& answer : a) keys.type(answer + "\n");
    zeltran::scripted::JournalText store;
    store.append(zeltran::journalHeader());
    zeltran::JournaledRun run(zeltran::Devices{display, keys, clock, printer, files, settingsFile}, &store);
    try {
        if (run.run() != zeltran::RunEnd::farewell || !keys.exhausted()) return {};
    } catch (const zeltran::scripted::ScriptEnded&) {
        return {};
    }
    return store.text;
}

// 300 journals of 10 races of 10 horses, each at a track of its own.
int writeJournals(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string first = cardJournal("track 1");
    const std::string marker = "track: track 1\n";
    const std::size_t at = first.find(marker);
    if (first.empty() || at == std::string::npos) {
        std::fprintf(stderr, "library_benchmark: the card of the journals did not type as scripted\n");
        return 1;
    }
    for (int i = 1; i <= 300; ++i) {
        std::string journal = first;
        journal.replace(at, marker.size(), "track: track " + std::to_string(i) + "\n");
        const fs::path path = folder / ("card-" + std::to_string(i) + ".journal");
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (file == nullptr || std::fwrite(journal.data(), 1, journal.size(), file) != journal.size() ||
            std::fclose(file) != 0) {
            std::fprintf(stderr, "library_benchmark: %s could not be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* folder = std::getenv("ZELTRAN_LIBRARY_JOURNALS")) return writeJournals(folder);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
