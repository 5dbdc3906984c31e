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

using zeltran::test::Answers;
using zeltran::test::add;

bool scriptOutOfStep = false;

// One race of `horses` (at most 15) horses on a card; with `report`, the
// race report is printed and saved.
Answers race(int horses, bool report) {
    Answers a = {"belmont", "06/15/94", "3", "3"};
    add(a, zeltran::test::raceHorses(horses));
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
