#include "scripted/scripted_devices.hpp"

namespace zeltran::scripted {

void ScriptedKeys::type(const std::string& text) { script_.push_back({Kind::typed, text}); }

void ScriptedKeys::pressDuringPause(int key) {
    script_.push_back({Kind::duringPause, std::string(1, static_cast<char>(key))});
}

void ScriptedKeys::letPauseRun() { script_.push_back({Kind::elapse, {}}); }

void ScriptedKeys::waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) {
    const std::int64_t start = clock_.nowMs();
    if (deadlineMs) {
        if (*deadlineMs <= start) return;  // only keys already typed, and none are
        if (!script_.empty() && script_.front().kind == Kind::elapse)
            script_.pop_front();
        else if (!script_.empty() && script_.front().kind == Kind::duringPause) {
            clock_.advanceBy(std::min<std::int64_t>(10, *deadlineMs - start));
            for (const char c : script_.front().keys) keys.push_back(static_cast<unsigned char>(c));
            script_.pop_front();
            timedWaits_.push_back({clock_.nowMs() - start, true});
            return;
        }
        clock_.advanceTo(*deadlineMs);
        timedWaits_.push_back({*deadlineMs - start, false});
        return;
    }
    ++unboundedWaits_;
    while (!script_.empty() && script_.front().kind == Kind::elapse) script_.pop_front();
    if (script_.empty()) throw ScriptEnded{};
    clock_.advanceBy(10);
    for (const char c : script_.front().keys) keys.push_back(static_cast<unsigned char>(c));
    script_.pop_front();
}

void RecordingDisplay::show(const Screen& screen) {
    if (screen.generation() == lastGeneration_ && !frames_.empty()) return;
    lastGeneration_ = screen.generation();
    frames_.push_back(screen);
}

bool RecordingDisplay::everShowed(int row, const std::string& text) const {
    for (const Screen& s : frames_)
        if (s.rowText(row).find(text) != std::string::npos) return true;
    return false;
}

bool RecordingDisplay::everShowed(const std::string& text) const {
    for (int r = 1; r <= Screen::rows; ++r)
        if (everShowed(r, text)) return true;
    return false;
}

void FakePrinter::begin() {
    ++jobsStarted;
    jobs.emplace_back();
    lineInJob_ = 0;
    if (!failures_.empty() && failures_.front().line == 0) {
        const FaultCode code = failures_.front().code;
        failures_.pop_front();
        throw OutputFault{code};
    }
}

void FakePrinter::writeLine(std::string_view text) {
    ++lineInJob_;
    if (!failures_.empty() && failures_.front().line == lineInJob_) {
        const FaultCode code = failures_.front().code;
        failures_.pop_front();
        throw OutputFault{code};
    }
    paper.append(text);
    paper.append("\r\n");
    if (!jobs.empty()) jobs.back().append(text).append("\r\n");
}

void FakePrinter::end() { ++jobsFinished; }

void FakePrinter::failAt(int line, FaultCode code, int times) {
    for (int i = 0; i < times; ++i) failures_.push_back({line, code});
}

void FakeResultsFiles::append(const std::string& name, std::string_view bytes) {
    namesTried.push_back(name);
    if (!failures_.empty()) {
        const FaultCode code = failures_.front();
        failures_.pop_front();
        throw OutputFault{code};
    }
    files[name].append(bytes);
}

bool FakeResultsFiles::appendUnlessAtEnd(const std::string& name, std::string_view bytes) {
    // A fault waiting comes first, as a locked file fails before it is read.
    const auto file = files.find(name);
    if (failures_.empty() && file != files.end() && file->second.ends_with(bytes)) {
        namesTried.push_back(name);
        return false;
    }
    append(name, bytes);
    return true;
}

void FakeResultsFiles::failNext(FaultCode code, int times) {
    for (int i = 0; i < times; ++i) failures_.push_back(code);
}

std::optional<std::string> FakeSettingsFile::read(std::size_t limit) {
    ++reads;
    if (!bytes) return std::nullopt;
    return bytes->substr(0, limit);
}

}  // namespace zeltran::scripted
