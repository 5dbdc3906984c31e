#pragma once
// A run on the terminal that keeps its journal: a new card, or a journal
// replayed first and then continued by the user from the next question.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "flow/main_flow.hpp"
#include "journal/card_journal.hpp"
#include "journal/replay_devices.hpp"

namespace zeltran {

class JournaledRun {
public:
    // New answers go to `store` (none: no journal); `replay`, when given, is
    // replayed first, at most `replayLimit` lines of it.
    JournaledRun(Devices live, JournalStore* store, std::optional<JournalRead> replay = std::nullopt,
                 std::size_t replayLimit = SIZE_MAX);

    Console& console() { return console_; }
    // A notice for 2 seconds before the title screen.
    void setStartNotice(std::vector<std::string> lines) { startNotice_ = std::move(lines); }
    // Lines on a screen of their own when the replay ends, before the
    // dialogue's screen is drawn and the user goes on.
    void setResumeNotice(std::vector<std::string> lines) { resumeNotice_ = std::move(lines); }

    RunEnd run();

private:
    void goLive();

    Devices live_;
    CardJournal journal_;
    ReplayDevices devices_;
    Console console_;
    std::vector<std::string> startNotice_;
    std::vector<std::string> resumeNotice_;
};

}  // namespace zeltran
