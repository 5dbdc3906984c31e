#include "replay/journal_replay.hpp"

#include "console/console.hpp"
#include "journal/replay_devices.hpp"
#include "replay/recorded_settings.hpp"

namespace zeltran {
namespace {

// Ends the program where the journal ends.
struct ReplayStopped {
    ReplayEnd end;
};

}  // namespace

ReplayRun replayJournal(const JournalRead& journal, SettingsFile& settingsFile, const RaceRated& raceRated,
                        std::size_t replayLimit, const RateHorse& rate) {
    CardJournal replay(nullptr, journal, replayLimit);
    std::optional<RecordedSettingsFile> recorded;
    if (journal.header) recorded.emplace(journal.header->settings);
    ReplayDevices devices(replay, recorded ? *recorded : settingsFile, std::nullopt);
    Console console(devices.devices());
    console.setJournal(&replay);
    replay.onReplayEnd([](const ReplayEnd& end) { throw ReplayStopped{end}; });

    ReplayRun run;
    try {
        run.runEnd = runProgram(console, rate, raceRated);
    } catch (const ReplayStopped& stopped) {
        run.end = stopped.end;
    }
    run.linesTaken = replay.replayedCount();
    return run;
}

}  // namespace zeltran
