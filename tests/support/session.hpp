#pragma once
// A console on scripted devices, with helpers to type answers and read the
// screen, and a temporary working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "flow/main_flow.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran::test {

using scripted::FakePrinter;
using scripted::FakeResultsFiles;
using scripted::FakeSettingsFile;
using scripted::RecordingDisplay;
using scripted::ScriptedKeys;
using scripted::ScriptEnded;
using scripted::VirtualClock;

class Session {
public:
    Session();

    VirtualClock clock;
    ScriptedKeys keys{clock};
    RecordingDisplay display;
    FakePrinter printer;
    FakeResultsFiles files;
    FakeSettingsFile settingsFile;
    CardConsole console{Devices{display, keys, clock, printer, files, settingsFile}};

    // Types the text and Enter at the next question.
    Session& answer(const std::string& text);
    // Presses a key during the next timed pause.
    Session& pressDuringPause(int key = ' ');

    // Runs the whole program; nothing when the script ran out first.
    std::optional<RunEnd> runProgram();
    // Runs one step; false when the script ran out first.
    template <typename Step>
    bool run(Step step) {
        try {
            step();
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }

    // A row of the current screen, trailing blanks cut.
    std::string row(int r) const;
    // The whole screen, as Screen::toText.
    std::string text() const { return console.screen().toText(); }
    // The row where text first appears on the current screen, or 0.
    int rowOf(const std::string& text) const;
};

// The current screen against tests/golden/<name>.txt. On a difference the
// actual screen is written beside it as <name>.actual.txt (ignored by git).
::testing::AssertionResult matchesGolden(const Screen& screen, const std::string& name);
// The same for a screen as text, such as a tmux pane.
::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& name);

// A fresh temporary folder that is the working directory while it lives.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

std::string readFile(const std::filesystem::path& path);

// `text` with the first `from` replaced by `to`; a test failure when there is none.
std::string replaced(std::string text, const std::string& from, const std::string& to);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace zeltran::test
