#include "replay/journal_replay.hpp"

#ifdef ZELTRAN_TEST_SEAMS
#include <atomic>
#endif
#include <utility>

#include "console/console.hpp"
#include "journal/replay_devices.hpp"
#include "numbers/fault.hpp"
#include "replay/recorded_settings.hpp"

namespace zeltran {
namespace {

#ifdef ZELTRAN_TEST_SEAMS
std::atomic<std::size_t> replaysMade{0};
std::atomic<bool> drawScreens{false};
ReplayShown lastShown;

// Between the console and the replay's display: keeps the cursor at every
// show, and draws the cells when the tests say so.
std::array<int, 4> cursorOf(const Screen& screen) {
    return {screen.cursorRow(), screen.cursorCol(), screen.viewTop(), screen.viewBottom()};
}

class ShownDisplay : public Display {
public:
    explicit ShownDisplay(Display& replay) : replay_(replay) {}
    void show(const Screen& screen) override {
        shown.cursors.push_back(cursorOf(screen));
        replay_.show(screen);
    }
    bool showsCells() const override { return drawScreens || replay_.showsCells(); }
    ReplayShown shown;

private:
    Display& replay_;
};

// And at every question, where its answer goes.
class ShownJournal : public AnswerJournal {
public:
    ShownJournal(AnswerJournal& replay, const Screen& screen, ReplayShown& shown)
        : replay_(replay), screen_(screen), shown_(shown) {}
    std::optional<std::string> replayed(std::string_view key) override {
        shown_.cursors.push_back(cursorOf(screen_));
        return replay_.replayed(key);
    }
    void record(std::string_view key, std::string_view answer) override { replay_.record(key, answer); }
    void refused(std::string_view key, std::string_view why) override { replay_.refused(key, why); }
    std::optional<std::string> unasked(std::string_view key) override { return replay_.unasked(key); }

private:
    AnswerJournal& replay_;
    const Screen& screen_;
    ReplayShown& shown_;
};
#endif

// Ends the program where the journal ends.
struct ReplayStopped : Fault {
    explicit ReplayStopped(const ReplayEnd& where) : Fault("the journal's answers ended"), end(where) {}
    ReplayEnd end;
};

ReplayRun runReplay(const JournalRead& journal, SettingsFile& settingsFile, const RaceReplayed& raceReplayed,
                    std::size_t replayLimit, const RateHorse& rate) {
#ifdef ZELTRAN_TEST_SEAMS
    ++replaysMade;
#endif
    CardJournal replay(nullptr, &journal, replayLimit);
    std::optional<RecordedSettingsFile> recorded;
    if (journal.header) recorded.emplace(journal.header->settings);
    ReplayDevices devices(replay, recorded ? *recorded : settingsFile, std::nullopt);
#ifdef ZELTRAN_TEST_SEAMS
    const Devices replayed = devices.devices();
    ShownDisplay display(replayed.display);
    CardConsole console(
        Devices{display, replayed.keys, replayed.clock, replayed.printer, replayed.files, replayed.settingsFile});
    ShownJournal shownJournal(replay, console.screen(), display.shown);
    console.setJournal(&shownJournal);
#else
    CardConsole console(devices.devices());
    console.setJournal(&replay);
#endif
    replay.onReplayEnd([](const ReplayEnd& end) { throw ReplayStopped{end}; });

    ReplayRun run;
    const RaceRated raceRated = [&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
        raceReplayed(card, table, ratedCount, replay.lastLineTaken());
    };
    try {
        run.runEnd = runProgram(console, rate, raceReplayed ? raceRated : RaceRated{});
    } catch (const ReplayStopped& stopped) {
        run.end = stopped.end;
    }
    run.linesTaken = replay.replayedCount();
#ifdef ZELTRAN_TEST_SEAMS
    display.show(console.screen());  // where it ended
    display.shown.lastScreen = console.screen().toText();
    lastShown = std::move(display.shown);
#endif
    return run;
}

}  // namespace

ReplayRun replayJournal(const JournalRead& journal, SettingsFile& settingsFile, const RaceRated& raceRated,
                        std::size_t replayLimit, const RateHorse& rate) {
    RaceReplayed told;
    if (raceRated) {
        told = [&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount, int) {
            raceRated(card, table, ratedCount);
        };
    }
    return runReplay(journal, settingsFile, told, replayLimit, rate);
}

#ifdef ZELTRAN_TEST_SEAMS
std::size_t journalReplaysMade() { return replaysMade; }
void drawReplayScreens(bool draw) { drawScreens = draw; }
const ReplayShown& lastReplayShown() { return lastShown; }
#endif

ReplayRun replayJournalRaces(const JournalRead& journal, SettingsFile& settingsFile, const RaceReplayed& raceReplayed) {
    return runReplay(journal, settingsFile, raceReplayed, SIZE_MAX, rateHorse);
}

}  // namespace zeltran
