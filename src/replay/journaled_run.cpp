#include "replay/journaled_run.hpp"

#include <algorithm>
#include <string>

namespace zeltran {

JournaledRun::JournaledRun(Devices live, JournalStore* store, std::optional<JournalRead> replay,
                           std::size_t replayLimit)
    : live_(live),
      store_(store, *this),
      journal_(store ? &store_ : nullptr, std::move(replay), replayLimit),
      devices_(journal_, live.settingsFile, live),
      console_(devices_.devices()) {
    console_.setJournal(&journal_);
    journal_.onReplayEnd([this](const ReplayEnd&) { goLive(); });
}

void JournaledRun::WatchedStore::append(std::string_view lines) {
    store_->append(lines);
    if (told_ || !store_->stopped()) return;
    told_ = true;
    run_.showJournalStopped();
}

// On the row of the question just answered, as the journal takes every
// answer; drawn on a copy, so the dialogue's own screen stays as it was.
void JournaledRun::showJournalStopped() {
    Console notice(console_.devices());
    notice.screen() = console_.screen();
    const int row = std::max(1, notice.screen().cursorRow() - 1);
    notice.resetViewport();
    notice.locate(row, 1);
    notice.printText(std::string(Screen::cols - 1, ' '));
    notice.locate(row, 1);
    notice.printText(journalStoppedNotice);
    notice.pauseSeconds(2);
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

RunEnd JournaledRun::run(const RaceRated& raceRated) {
    if (!startNotice_.empty()) {
        for (const std::string& line : startNotice_) console_.printLine(line);
        console_.pauseSeconds(2);
    }
    return runProgram(console_, rateHorse, raceRated);
}

}  // namespace zeltran
