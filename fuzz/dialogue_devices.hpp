#pragma once
// Devices for the whole-program fuzzer: the scripted clock, printer and
// results files with watches of their own, a display that only counts, and
// keys played from a decoded script. They watch the program as it runs: it
// must ask for input within a bounded amount of work, every timed wait must
// end, printer jobs must not overlap, and the cursor must stay inside the
// viewport.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/devices.hpp"
#include "numbers/fault.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran {
class Screen;
}  // namespace zeltran

namespace zeltran::fuzz {

// Reports a fault of the program and aborts, so the fuzzer keeps the input.
[[noreturn]] void finding(std::string_view what);

// The script has no input left at a wait without a deadline: the run ends
// there, at a question.
struct ScriptEnded : Fault {
    ScriptEnded() : Fault("the script has no input left") {}
};

// Work the program may do between two inputs before it counts as a loop
// that never asks. A whole results table with its report is far below.
constexpr long maxClockReadsBetweenInputs = 100'000;
constexpr long maxFramesBetweenInputs = 100'000;
constexpr long maxTimedWaitsBetweenInputs = 10'000;
// The longest pause a setting can ask for (32767 seconds), with room to spare.
constexpr std::int64_t longestPauseMs = 32'768LL * 1000;

class Watchdog {
public:
    void clockRead();
    void frameShown();
    void timedWait();
    void inputTaken();

private:
    long clockReads_ = 0;
    long frames_ = 0;
    long timedWaits_ = 0;
};

// Every reading of the program's counts as its work.
class VirtualClock : public scripted::VirtualClock {
public:
    explicit VirtualClock(Watchdog& watchdog) : watchdog_(watchdog) {}
    std::int64_t nowMs() override;
    // The time without counting it as the program's work.
    std::int64_t peek() { return scripted::VirtualClock::nowMs(); }

private:
    Watchdog& watchdog_;
};

// One thing the script does, in order.
struct Step {
    enum class Kind {
        typed,         // keys delivered at the next wait without a deadline
        duringPause,   // keys pressed during the next timed pause
        elapse,        // the next timed pause runs its full length
        printerFault,  // the next printer job fails at `line` (0: at begin)
        fileFault,     // the next results-file append fails
    };
    Kind kind = Kind::typed;
    std::vector<int> keys;
    int line = 0;
    FaultCode code = 0;
};

// A job is begun, written and ended, never one inside another.
class DialoguePrinter : public scripted::FakePrinter {
public:
    void begin() override;
    void writeLine(std::string_view text) override;
    void end() override;

private:
    bool inJob_ = false;
};

// Every results file name ends in .zel.
class DialogueFiles : public scripted::FakeResultsFiles {
public:
    void append(const std::string& name, std::string_view bytes) override;
};

class DialogueDisplay : public Display {
public:
    explicit DialogueDisplay(Watchdog& watchdog) : watchdog_(watchdog) {}
    void show(const Screen& screen) override;

private:
    Watchdog& watchdog_;
};

class DialogueKeys : public KeySource {
public:
    DialogueKeys(VirtualClock& clock, Watchdog& watchdog, DialoguePrinter& printer, DialogueFiles& files,
                 std::deque<Step> script)
        : clock_(clock), watchdog_(watchdog), printer_(printer), files_(files), script_(std::move(script)) {}

    // The screen to check at every wait.
    void watch(const Screen& screen) { screen_ = &screen; }
    // Keeps the question (questionAt) of every wait without a deadline
    // that finds no answer half typed.
    void logPrompts(std::vector<std::string>& log) { prompts_ = &log; }
    // The name of the horse being rated, written as "<name>" in the log so
    // one question reads the same for every horse.
    void nameHorseFrom(const std::string& name) { horseName_ = &name; }

    void waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) override;

private:
    void checkScreen() const;
    void armFaults();
    void deliver(std::deque<int>& keys);
    void logPrompt() const;

    VirtualClock& clock_;
    Watchdog& watchdog_;
    DialoguePrinter& printer_;
    DialogueFiles& files_;
    std::deque<Step> script_;
    const Screen* screen_ = nullptr;
    std::vector<std::string>* prompts_ = nullptr;
    const std::string* horseName_ = nullptr;
    // Printable keys delivered since the last Enter: an answer being typed.
    int pendingEcho_ = 0;
};

}  // namespace zeltran::fuzz
