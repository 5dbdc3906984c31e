#include "replay/journal_replay.hpp"

#ifdef ZELTRAN_TEST_SEAMS
#include <atomic>
#endif

#include "console/console.hpp"
#include "journal/replay_devices.hpp"
#include "numbers/fault.hpp"
#include "replay/recorded_settings.hpp"

namespace zeltran {
namespace {

#ifdef ZELTRAN_TEST_SEAMS
std::atomic<std::size_t> replaysMade{0};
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
    CardConsole console(devices.devices());
    console.setJournal(&replay);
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
#endif

ReplayRun replayJournalRaces(const JournalRead& journal, SettingsFile& settingsFile, const RaceReplayed& raceReplayed) {
    return runReplay(journal, settingsFile, raceReplayed, SIZE_MAX, rateHorse);
}

}  // namespace zeltran
