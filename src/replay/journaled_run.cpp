#include "replay/journaled_run.hpp"

namespace zeltran {

JournaledRun::JournaledRun(Devices live, JournalStore* store, std::optional<JournalRead> replay,
                           std::size_t replayLimit)
    : live_(live), journal_(store, std::move(replay), replayLimit), devices_(journal_, live.settingsFile, live),
      console_(devices_.devices()) {
    console_.setJournal(&journal_);
    journal_.onReplayEnd([this](const ReplayEnd&) { goLive(); });
}

void JournaledRun::goLive() {
    devices_.goLive();
    if (resumeNotice_.empty()) return;
    // Drawn on a copy, so the dialogue's own screen stays as it was left.
    Console notice(live_);
    notice.screen() = console_.screen();
    notice.resetViewport();
    notice.clearScreen();
    notice.locate(10, 1);
    for (const std::string& line : resumeNotice_) {
        notice.tabTo(10);
        notice.printLine(line);
    }
    notice.pauseSeconds(3);
}

RunEnd JournaledRun::run() {
    if (!startNotice_.empty()) {
        for (const std::string& line : startNotice_) console_.printLine(line);
        console_.pauseSeconds(2);
    }
    return runProgram(console_);
}

}  // namespace zeltran
