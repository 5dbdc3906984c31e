#pragma once
// A run on the terminal that keeps its journal: a new card, or a journal
// replayed first and then continued by the user from the next question.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    // For a new journal: its header, asked for when the first lines go to
    // the store (the settings are read by then), and written before them.
    void setJournalHeader(std::function<std::string()> header) { journal_.setHeader(std::move(header)); }
    // Each keyed line the journal writes, numbered on from the `linesBefore`
    // lines its store holds already.
    void observeJournal(JournalObserver& observer, int linesBefore) { journal_.observe(observer, linesBefore); }

    // Each question the user is to answer, before the answer is read.
    void onLiveQuestion(std::function<void(std::string_view key)> asked) { journal_.onLiveQuestion(std::move(asked)); }
    // A note in the journal, before the next answer.
    void recordNote(std::string_view text) { journal_.recordNote(text); }
    // What the run is given for a line no question asks, once any replay is over.
    void onUnasked(std::function<std::optional<std::string>(std::string_view key)> given) {
        journal_.onUnasked(std::move(given));
    }

    // Each race whose results table is shown is told to `raceRated`.
    RunEnd run(const RaceRated& raceRated = {});

    // What the run shows once, on the question row, when the journal stops.
    static constexpr std::string_view journalStoppedNotice =
        "The card journal could not be written -- going on without it.";

private:
    // Passes the lines on to the journal's store, and tells the user the
    // first time the store stops.
    class WatchedStore : public JournalStore {
    public:
        WatchedStore(JournalStore* store, JournaledRun& run) : store_(store), run_(run) {}
        void append(std::string_view lines) override;
        bool stopped() const override { return store_->stopped(); }

    private:
        JournalStore* store_;
        JournaledRun& run_;
        bool told_ = false;
    };

    void goLive();
    void showJournalStopped();

    Devices live_;
    WatchedStore store_;
    CardJournal journal_;
    ReplayDevices devices_;
    CardConsole console_;
    std::vector<std::string> startNotice_;
    std::vector<std::string> resumeNotice_;
};

}  // namespace zeltran
