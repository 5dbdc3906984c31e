// Whole races on the scripted devices: the core alone. The clock is virtual,
// so pauses cost nothing, and the display only counts frames, so a figure is
// the dialogue, the arithmetic and the screen model of one race.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "flow/main_flow.hpp"
#include "scripted/scripted_devices.hpp"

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

using Answers = std::vector<std::string>;

bool scriptOutOfStep = false;

void add(Answers& to, const Answers& more) { to.insert(to.end(), more.begin(), more.end()); }

// The sprint worked example: 14 days off, another past race for the Ability Time.
Answers horseFromOtherRace(const std::string& name) {
    return {name, "5", "45", "20", "18", "3", "1", "y",  // PCR
            "06/01/94",                                  // layoff
            "3", "46", "58.2", "105", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y",  // recent race
            "y", "3", "46.1", "2", "1.25", "104.3", "1", "3", "22", "y"};                 // ability race
}

// A route's most recent race for the sprint, 5 days off, kept for the Ability Time.
Answers horseFromRecentRace(const std::string& name) {
    return {name, "6", "60", "18", "15", "0", "0", "y",
            "06/10/94",
            "11", "46.4", "111.3", "150", "3", "2", "2", "1", "1", "1", "1", "2", "18", "y",
            "n"};
}

// One race of `horses` (at most 15) horses on a card; with `report`, the
// race report is printed and saved.
Answers race(int horses, bool report) {
    const char* names[] = {"Lantern",  "Router",  "Blue Comet", "Iron Duke",  "Sea Hawk",
                           "Gold Leaf", "Night Owl", "Red Fox",  "Tin Cup",    "Last Call",
                           "Dust Devil", "Paper Moon", "Low Tide", "High Noon", "Silver Bell"};
    Answers a = {"belmont", "06/15/94", "3", "3"};
    for (int i = 0; i < horses; ++i) {
        add(a, i % 2 == 0 ? horseFromOtherRace(names[i]) : horseFromRecentRace(names[i]));
        // After the 15th horse the program asks no more.
        if (i + 1 < 15) a.push_back(i + 1 < horses ? "y" : "n");
    }
    if (report) add(a, {"y", "y", "results"});
    else add(a, {"n", "n"});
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
    zeltran::Console console(zeltran::Devices{display, keys, clock, printer, files, settingsFile});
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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return scriptOutOfStep ? 1 : 0;
}
