#include "dialogue_devices.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "dialogue_question.hpp"

namespace zeltran::fuzz {

void finding(std::string_view what) {
    std::fprintf(stderr, "==zeltran dialogue== %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

void Watchdog::clockRead() {
    if (++clockReads_ > maxClockReadsBetweenInputs) finding("the clock was read without end between two inputs");
}

void Watchdog::frameShown() {
    if (++frames_ > maxFramesBetweenInputs) finding("the screen was shown without end between two inputs");
}

void Watchdog::timedWait() {
    if (++timedWaits_ > maxTimedWaitsBetweenInputs) finding("timed waits without end between two inputs");
}

void Watchdog::inputTaken() {
    clockReads_ = 0;
    frames_ = 0;
    timedWaits_ = 0;
}

std::int64_t VirtualClock::nowMs() {
    watchdog_.clockRead();
    return scripted::VirtualClock::nowMs();
}

void DialoguePrinter::begin() {
    if (inJob_) finding("a printer job begun inside another");
    inJob_ = true;
    try {
        FakePrinter::begin();
    } catch (const OutputFault&) {
        inJob_ = false;
        throw;
    }
}

void DialoguePrinter::writeLine(std::string_view text) {
    if (!inJob_) finding("a printer line outside a job");
    try {
        FakePrinter::writeLine(text);
    } catch (const OutputFault&) {
        inJob_ = false;
        throw;
    }
}

void DialoguePrinter::end() {
    if (!inJob_) finding("a printer job ended that was never begun");
    inJob_ = false;
    FakePrinter::end();
}

void DialogueFiles::append(const std::string& name, std::string_view bytes) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".zel") != 0) finding("a results file name without .zel");
    FakeResultsFiles::append(name, bytes);
}

void DialogueDisplay::show(const Screen&) { watchdog_.frameShown(); }

void DialogueKeys::checkScreen() const {
    if (screen_ == nullptr) return;
    const Screen& s = *screen_;
    if (s.viewTop() < 1 || s.viewTop() > s.viewBottom() || s.viewBottom() > Screen::rows)
        finding("a viewport outside the screen");
    if (s.cursorRow() < s.viewTop() || s.cursorRow() > s.viewBottom()) finding("the cursor outside the viewport");
    if (s.cursorCol() < 1 || s.cursorCol() > Screen::cols + 1) finding("the cursor outside the row");
}

void DialogueKeys::armFaults() {
    while (!script_.empty()) {
        const Step& step = script_.front();
        if (step.kind == Step::Kind::printerFault)
            printer_.failAt(step.line, step.code);
        else if (step.kind == Step::Kind::fileFault)
            files_.failNext(step.code);
        else
            return;
        script_.pop_front();
    }
}

void DialogueKeys::deliver(std::deque<int>& keys) {
    for (const int key : script_.front().keys) {
        keys.push_back(key);
        if (key == keyEnter || key == '\r' || key == keyClearLine)
            pendingEcho_ = 0;
        else if (key == keyBackspace || key == keyDelete)
            pendingEcho_ = std::max(0, pendingEcho_ - 1);
        else if (key >= 32 && key < 127)
            ++pendingEcho_;
    }
    script_.pop_front();
    watchdog_.inputTaken();
}

void DialogueKeys::logPrompt() const {
    if (prompts_ == nullptr || screen_ == nullptr || pendingEcho_ > 0) return;
    prompts_->push_back(questionAt(*screen_, horseName_ != nullptr ? *horseName_ : std::string()));
}

void DialogueKeys::waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) {
    checkScreen();
    armFaults();
    const std::int64_t start = clock_.peek();
    if (deadlineMs) {
        if (*deadlineMs - start > longestPauseMs) finding("a timed wait with no reachable end");
        watchdog_.timedWait();
        if (*deadlineMs <= start) return;  // only keys already typed, and none are
        if (!script_.empty() && script_.front().kind == Step::Kind::elapse) {
            script_.pop_front();
            watchdog_.inputTaken();
        } else if (!script_.empty() && script_.front().kind == Step::Kind::duringPause) {
            clock_.advanceBy(std::min<std::int64_t>(10, *deadlineMs - start));
            deliver(keys);
            return;
        }
        clock_.advanceTo(*deadlineMs);
        return;
    }
    while (!script_.empty() && script_.front().kind == Step::Kind::elapse) {
        script_.pop_front();
        armFaults();
    }
    logPrompt();
    if (script_.empty()) throw ScriptEnded{};
    clock_.advanceBy(10);
    deliver(keys);
}

}  // namespace zeltran::fuzz
