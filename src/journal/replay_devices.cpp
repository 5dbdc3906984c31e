#include "journal/replay_devices.hpp"

namespace zeltran {

ReplayDevices::ReplayDevices(CardJournal& journal, SettingsFile& settingsFile, std::optional<Devices> live)
    : journal_(journal), settingsFile_(settingsFile), liveDevices_(live), live_(live && !journal.replaying()) {}

template <typename Step>
void ReplayDevices::recorded(std::string_view key, Step step) {
    try {
        step();
    } catch (const OutputFault& fault) {
        journal_.recordFault(key, fault.code);
        throw;
    }
}

void ReplayDevices::ReplayDisplay::show(const Screen& screen) {
    last = &screen;
    if (run_.live_) run_.liveDevices_->display.show(screen);
}

std::int64_t ReplayDevices::ReplayClock::nowMs() { return run_.live_ ? run_.liveDevices_->clock.nowMs() : virtualMs; }

void ReplayDevices::ReplayKeys::waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) {
    if (run_.live_) return run_.liveDevices_->keys.waitKeys(deadlineMs, keys);
    std::int64_t& now = run_.clock_.virtualMs;
    if (deadlineMs) {
        if (*deadlineMs > now) now = *deadlineMs;
        return;
    }
    // A wait for any key: the key that ended it was never recorded.
    now += 10;
    keys.push_back(' ');
}

bool ReplayDevices::liveSave(const std::string& name, std::string_view bytes, bool unlessAtEnd) {
    bool wrote = true;
    recorded(fileFaultKey, [&] {
        if (!unlessAtEnd) return liveDevices_->files.append(name, bytes);
        wrote = liveDevices_->files.appendUnlessAtEnd(name, bytes);
    });
    journal_.recordFinished(savedKey);
    return wrote;
}

void ReplayDevices::ReplayPrinter::begin() {
    if (run_.live_) return run_.recorded(printerFaultKey, [&] { run_.liveDevices_->printer.begin(); });
    if (const std::optional<FaultCode> code = run_.journal_.replayedFault(printerFaultKey)) throw OutputFault{*code};
    run_.journal_.replayedFinished(printedKey);
}

void ReplayDevices::ReplayPrinter::writeLine(std::string_view text) {
    if (run_.live_) run_.recorded(printerFaultKey, [&] { run_.liveDevices_->printer.writeLine(text); });
}

void ReplayDevices::ReplayPrinter::end() {
    if (!run_.live_) return;
    run_.recorded(printerFaultKey, [&] { run_.liveDevices_->printer.end(); });
    run_.journal_.recordFinished(printedKey);
}

// Where the stopped run asked, the answer to the question is the next line.
bool ReplayDevices::ReplayPrinter::mayHaveBeenPrinted() {
    return !run_.live_ && (run_.journal_.nextLineIs(printAgainKey) || run_.stoppedHere());
}

void ReplayDevices::ReplayFiles::append(const std::string& name, std::string_view bytes) {
    if (run_.live_) {
        run_.liveSave(name, bytes, false);
        return;
    }
    if (const std::optional<FaultCode> code = run_.journal_.replayedFault(fileFaultKey)) throw OutputFault{*code};
    // Without the line, an older journal's save that was followed by more.
    if (run_.journal_.replayedFinished(savedKey) || !run_.stoppedHere()) return;
    // Stopped with the save under way, perhaps made: the file's end tells.
    run_.journal_.endReplayAt(savedKey);
    run_.goLive();
    if (run_.display_.last) run_.liveDevices_->display.show(*run_.display_.last);
    run_.liveSave(name, bytes, true);
}

bool ReplayDevices::ReplayFiles::appendUnlessAtEnd(const std::string& name, std::string_view bytes) {
    if (run_.live_) return run_.liveSave(name, bytes, true);
    append(name, bytes);
    return true;
}

}  // namespace zeltran
