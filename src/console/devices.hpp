#pragma once
// The seams between the console and the world. main.cpp builds the real
// ones; tests build scripted ones. A dialogue takes the ones it uses.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/fault_codes.hpp"
#include "console/journal_keys.hpp"
#include "numbers/fault.hpp"

namespace zeltran {

class Screen;

class Display {
public:
    virtual ~Display() = default;
    // Bring the visible screen up to date with the model.
    virtual void show(const Screen& screen) = 0;
    // False for a display that never shows a screen: the console then
    // keeps the cursor of its screen and not the cells.
    virtual bool showsCells() const { return true; }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() = 0;
};

class KeySource {
public:
    virtual ~KeySource() = default;
    // Blocks until at least one key press arrives or the deadline (on the
    // Clock) passes, and appends every key read to `keys`. No deadline waits
    // without a limit; a deadline at or before now only collects keys that
    // were already typed.
    virtual void waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) = 0;
};

// A printer or results-file failure; the code says which.
struct OutputFault : Fault {
    explicit OutputFault(FaultCode faultCode) : Fault("output fault " + std::to_string(faultCode)), code(faultCode) {}
    FaultCode code;
};

class Printer {
public:
    virtual ~Printer() = default;
    // A hard copy: begin, the lines (without line ends), end. Each step may
    // throw OutputFault.
    virtual void begin() = 0;
    virtual void writeLine(std::string_view text) = 0;
    virtual void end() = 0;
    // Whether the hard copy about to be sent may have come out already: a
    // resumed run whose first run stopped before it could tell. The
    // dialogue then asks the question of printAgainKey first.
    virtual bool mayHaveBeenPrinted() { return false; }
};

// The key of that question; a replay finds where it was asked by its answer.
constexpr std::string_view printAgainKey = keyName(JournalKey::printAgain);

class ResultsFiles {
public:
    virtual ~ResultsFiles() = default;
    // Appends the bytes to the named file in one piece, creating it when
    // missing. On failure the file is left exactly as it was and
    // OutputFault is thrown.
    virtual void append(const std::string& name, std::string_view bytes) = 0;
    // The same, unless the file already ends with exactly these bytes: a
    // save that a stopped run may have made. Whether it wrote them.
    virtual bool appendUnlessAtEnd(const std::string& name, std::string_view bytes) = 0;
};

// ZELTRAN.CFG, the settings file in the working directory.
class SettingsFile {
public:
    virtual ~SettingsFile() = default;
    // Its first `limit` bytes, creating it empty when it is missing; never
    // writes it. Nothing when it cannot be opened, created or read, or is
    // no plain file (a folder, a pipe).
    virtual std::optional<std::string> read(std::size_t limit) = 0;
};

// What every dialogue talks through: the screen, the keys and the time.
struct DialogueDevices {
    Display& display;
    KeySource& keys;
    Clock& clock;
};

// A card's dialogue: those, and the printer, the results files and the
// settings file that it prints to, saves in and reads.
struct Devices : DialogueDevices {
    Devices(Display& screen, KeySource& typed, Clock& time, Printer& hardCopies, ResultsFiles& saved,
            SettingsFile& settings)
        : DialogueDevices{screen, typed, time}, printer(hardCopies), files(saved), settingsFile(settings) {}
    Devices(DialogueDevices dialogue, Printer& hardCopies, ResultsFiles& saved, SettingsFile& settings)
        : DialogueDevices(dialogue), printer(hardCopies), files(saved), settingsFile(settings) {}

    Printer& printer;
    ResultsFiles& files;
    SettingsFile& settingsFile;
};

}  // namespace zeltran
