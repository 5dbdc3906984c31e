#include "screen_shots.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <system_error>

#include "console/console.hpp"
#include "console/devices.hpp"
#include "flow/main_flow.hpp"
#include "flow/screens.hpp"

namespace zeltran::images {
namespace {

// Time passes only when the program waits.
class StillClock : public Clock {
public:
    std::int64_t nowMs() override { return now_; }
    void advanceTo(std::int64_t ms) { now_ = std::max(now_, ms); }

private:
    std::int64_t now_ = 0;
};

struct ScriptDone {};

// Each answer is typed at the next wait without a time limit; timed pauses
// run their full length. When the answers run out, the picture is taken.
class TypedAnswers : public KeySource {
public:
    TypedAnswers(StillClock& clock, std::deque<std::string> answers) : clock_(clock), answers_(std::move(answers)) {}

    void waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) override {
        if (deadlineMs) {
            clock_.advanceTo(*deadlineMs);
            return;
        }
        if (answers_.empty()) throw ScriptDone{};
        for (const char c : answers_.front()) keys.push_back(static_cast<unsigned char>(c));
        answers_.pop_front();
    }

private:
    StillClock& clock_;
    std::deque<std::string> answers_;
};

class NoDisplay : public Display {
public:
    void show(const Screen&) override {}
};

// Never reached: the script ends before anything is printed or saved.
class NoPrinter : public Printer {
public:
    void begin() override { throw OutputFault{noPrinterFault}; }
    void writeLine(std::string_view) override {}
    void end() override {}
};

class NoFiles : public ResultsFiles {
public:
    void append(const std::string&, std::string_view) override { throw OutputFault{75}; }
};

// A console on the devices above, running `step` until the script is done.
template <typename Step>
Screen shoot(std::deque<std::string> answers, Step step) {
    StillClock clock;
    TypedAnswers keys(clock, std::move(answers));
    NoDisplay display;
    NoPrinter printer;
    NoFiles files;
    Console console(Devices{display, keys, clock, printer, files});
    try {
        step(console);
    } catch (const ScriptDone&) {
        return console.screen();
    }
    throw std::logic_error("the screen script ended before its last wait");
}

// A fresh folder that is the working directory while it lives.
class ScratchFolder {
public:
    ScratchFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zeltran-images-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// One line of typed answers per question, Enter included.
std::deque<std::string> lines(std::initializer_list<std::string_view> answers) {
    std::deque<std::string> typed;
    for (const std::string_view a : answers) typed.push_back(std::string(a) + "\n");
    return typed;
}

}  // namespace

Screen titleScreenShot() {
    return shoot({}, [](Console& console) { showTitleScreen(console); });
}

Screen resultsScreenShot() {
    std::deque<std::string> typed{" "};  // the title screen's key
    for (std::string& line : lines({
             "belmont", "06/15/94",  // track and date
             "3", "4",               // race 3, 6 furlongs
             // A stalker: five races, 14 days off, another race of 5 1/2
             // furlongs for the Ability Time.
             "river lantern", "5", "45", "20", "18", "3", "1", "y",
             "06/01/94",
             "3", "22.2", "45.4", "104.3", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y",
             "y", "3", "46.1", "2", "1.25", "104.3", "1", "0", "22", "y",
             "y",
             // A closer that won its last race, 6 days ago; its recent race
             // gives the Ability Time.
             "midnight rally", "8", "70", "40", "30", "4", "2", "y",
             "06/09/94",
             "4", "22.4", "45.3", "110.4", "9", "12", "8", "10", "4", "4", "1", "1", "18", "y",
             "n",  // it did not run evenly
             "n",  // keep the most recent race
             "y",
             // Three races only and 40 days off, with a sharp workout.
             "sleepy hollow", "3", "30", "15", "12", "0", "1", "y",
             "05/06/94", "y",
             "2", "22.2", "45.4", "58.4", "3", "1", "3", "1.5", "2", "1", "2", "2", "14", "y",
             "n",  // keep the most recent race
             "n",  // no more horses
         }))
        typed.push_back(std::move(line));
    ScratchFolder folder;  // the defaults of a missing ZELTRAN.CFG
    return shoot(std::move(typed), [](Console& console) { runProgram(console); });
}

const std::vector<ScreenImage>& screenImages() {
    static const std::vector<ScreenImage> all{
        {"title.svg", "ZELTRAN title screen", titleScreenShot},
        {"results.svg", "ZELTRAN results table of a three-horse race", resultsScreenShot},
    };
    return all;
}

}  // namespace zeltran::images
