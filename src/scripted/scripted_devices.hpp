#pragma once
// Scripted devices: a clock that jumps when the program waits, keys typed
// as a person would, a display that keeps every frame, and an in-memory
// printer, results files and settings file that can be told to fail.
// No test framework: the tests, the fuzzer, the benchmark and the screen
// pictures use them, and so can a run that replays typed answers.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/answer_journal.hpp"
#include "console/devices.hpp"
#include "console/screen.hpp"
#include "numbers/fault.hpp"

namespace zeltran::scripted {

class VirtualClock : public Clock {
public:
    std::int64_t nowMs() override { return now_; }
    void advanceTo(std::int64_t ms) {
        if (ms > now_) now_ = ms;
    }
    void advanceBy(std::int64_t ms) { now_ += ms; }

private:
    std::int64_t now_ = 1'000'000;
};

// Thrown when the program waits for a key and the script has none left.
struct ScriptEnded : Fault {
    ScriptEnded() : Fault("the script has no more keys") {}
};

class ScriptedKeys : public KeySource {
public:
    explicit ScriptedKeys(VirtualClock& clock) : clock_(clock) {}

    // Keys typed when the program next waits without a time limit (a
    // question, or a wait for any key).
    void type(const std::string& text);
    // A key pressed during the next timed pause (or the next wait of any
    // kind, if none comes first).
    void pressDuringPause(int key = ' ');
    // The next timed pause runs its full length (so a key scripted after
    // this one lands in the pause after it).
    void letPauseRun();
    bool exhausted() const { return script_.empty(); }

    // Timed waits seen so far: their length in ms and whether a key ended them.
    struct Pause {
        std::int64_t lengthMs;
        bool endedByKey;
    };
    const std::vector<Pause>& timedWaits() const { return timedWaits_; }
    int unboundedWaits() const { return unboundedWaits_; }

    void waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) override;

private:
    enum class Kind { typed, duringPause, elapse };
    struct Step {
        Kind kind;
        std::string keys;
    };
    VirtualClock& clock_;
    std::deque<Step> script_;
    std::vector<Pause> timedWaits_;
    int unboundedWaits_ = 0;
};

// Keeps each distinct frame it was asked to show.
class RecordingDisplay : public Display {
public:
    void show(const Screen& screen) override;
    const std::vector<Screen>& frames() const { return frames_; }
    // True when some frame shown had this text on the given row.
    bool everShowed(int row, const std::string& text) const;
    bool everShowed(const std::string& text) const;

private:
    std::vector<Screen> frames_;
    std::uint64_t lastGeneration_ = ~0ull;
};

class FakePrinter : public Printer {
public:
    void begin() override;
    void writeLine(std::string_view text) override;
    void end() override;

    // The next `times` jobs fail with `code` when line `line` (1-based) is
    // written; line 0 fails at begin.
    void failAt(int line, FaultCode code, int times = 1);
    // Every line written, each ending in CR LF, across all jobs.
    std::string paper;
    // The same, one entry per job begun (a failed job keeps what it got).
    std::vector<std::string> jobs;
    int jobsStarted = 0;
    int jobsFinished = 0;

private:
    struct Failure {
        int line;
        FaultCode code;
    };
    std::deque<Failure> failures_;
    int lineInJob_ = 0;
};

class FakeResultsFiles : public ResultsFiles {
public:
    void append(const std::string& name, std::string_view bytes) override;
    bool appendUnlessAtEnd(const std::string& name, std::string_view bytes) override;
    // The next `times` appends fail with `code`, leaving files as they were.
    void failNext(FaultCode code, int times = 1);
    std::map<std::string, std::string> files;
    std::vector<std::string> namesTried;

private:
    std::deque<FaultCode> failures_;
};

// ZELTRAN.CFG in memory: an empty file unless told otherwise.
class FakeSettingsFile : public SettingsFile {
public:
    std::optional<std::string> read(std::size_t limit) override;
    // Nothing: the file cannot be read.
    std::optional<std::string> bytes = std::string();
    int reads = 0;
};

// A card journal kept in memory.
class JournalText : public JournalStore {
public:
    void append(std::string_view lines) override { text += lines; }
    std::string text;
};

}  // namespace zeltran::scripted
