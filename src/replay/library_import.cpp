#include "replay/library_import.hpp"

#include "console/journal_keys.hpp"

#include "output/library_rows.hpp"
#include "replay/journal_replay.hpp"
#include "replay/race_lines.hpp"

namespace zeltran {
namespace {

// Races begun: the race-number questions of the lines replayed, a number
// typed again counting once.
int racesBegun(const JournalRead& read, std::size_t linesTaken) {
    int begun = 0;
    bool inRaceNumber = false;
    for (std::size_t i = 0; i < linesTaken && i < read.entries.size(); ++i) {
        const bool raceNumber = read.entries[i].key == keyName(JournalKey::raceNumber);
        if (raceNumber && !inRaceNumber) ++begun;
        inRaceNumber = raceNumber;
    }
    return begun;
}

}  // namespace

JournalImport importJournal(std::string_view journalText, const std::string& journalName, SettingsFile& settingsFile,
                            CardLibrary& library) {
    const JournalRead read = readJournal(journalText);
    JournalImport import;
    RaceLines lines;
    std::size_t next = 0;
    const RaceReplayed stored = [&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount,
                                    int lastLine) {
        for (; next < read.entries.size() && read.entries[next].line <= lastLine; ++next)
            lines.taken(read.entries[next].key, read.entries[next].line);
        LibraryRace race = libraryRace(card, table, ratedCount);
        race.journal = journalName;
        race.firstLine = lines.firstLine();
        race.lastLine = lines.lastLine();
        if (import.fault) {
            ++import.notStored;
            return;
        }
        try {
            ++(library.store(race) == StoreOutcome::added ? import.added : import.replaced);
        } catch (const LibraryFault& fault) {
            import.fault = fault.message;
            ++import.notStored;
        }
    };
    const ReplayRun run = replayJournalRaces(read, settingsFile, stored);
    import.unfinished = racesBegun(read, run.linesTaken) - import.added - import.replaced - import.notStored;
    // A journal of a run that was stopped simply ends: its races are all there is.
    if (run.end && run.end->kind != ReplayEnd::Kind::done) import.problem = replayEndText(*run.end);
    return import;
}

std::string importCounts(const JournalImport& import) {
    return std::to_string(import.added) + (import.added == 1 ? " race" : " races") + " added, " +
           std::to_string(import.replaced) + " replaced, " + std::to_string(import.unfinished) + " unfinished" +
           (import.notStored > 0 ? ", " + std::to_string(import.notStored) + " not stored" : std::string());
}

void exportLibrary(CardLibrary& library, const WriteText& out) {
    const std::vector<StoredRace> races = library.races();
    out(libraryCsvHeader());
    for (const StoredRace& race : races) out(libraryCsvRows(race));
}

}  // namespace zeltran
