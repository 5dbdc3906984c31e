#include "feed/library_import.hpp"

#include <map>

#include "console/printable.hpp"
#include "feed/library_rows.hpp"
#include "feed/race_lines.hpp"
#include "race/race_results.hpp"
#include "replay/journal_replay.hpp"

namespace zeltran {
JournalImport importJournal(std::string_view journalText, const std::string& journalName, SettingsFile& settingsFile,
                            CardLibrary& library) {
    const JournalRead read = readJournal(journalText);
    JournalImport import;
    RaceLines lines;
    std::size_t next = 0;
    // A race handicapped again later in the journal is that later race:
    // each race goes in once, as the journal leaves it.
    std::vector<LibraryRace> races;
    std::map<RaceKey, std::size_t> indexOf;
    int finished = 0;
    const RaceReplayed stored = [&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount,
                                    int lastLine) {
        for (; next < read.entries.size() && read.entries[next].line <= lastLine; ++next)
            lines.taken(read.entries[next].key, read.entries[next].line);
        LibraryRace race = libraryRace(card, table, ratedCount);
        race.journal = journalName;
        race.firstLine = lines.firstLine();
        race.lastLine = lines.lastLine();
        ++finished;
        const auto [at, first] = indexOf.emplace(keyOf(card), races.size());
        if (first)
            races.push_back(std::move(race));
        else
            races[at->second] = std::move(race);
    };
    const ReplayRun run = replayJournalRaces(read, settingsFile, stored);
    // A journal with no finished race waits for no other run's write.
    try {
        const std::vector<Stored> outcomes = races.empty() ? std::vector<Stored>{} : library.storeRaces(races);
        for (std::size_t i = 0; i < races.size(); ++i) {
            ++(outcomes[i].outcome == StoreOutcome::added ? import.added : import.replaced);
            for (const std::string& line : keptAsideLines(races[i].card, outcomes[i])) import.keptAside.push_back(line);
        }
    } catch (const LibraryFault& fault) {
        import.fault = fault.message;
        import.notStored = static_cast<int>(races.size());
    }
    // Races begun: those of every line replayed, the finished ones' and after.
    for (; next < read.entries.size() && next < run.linesTaken; ++next)
        lines.taken(read.entries[next].key, read.entries[next].line);
    import.unfinished = lines.begun() - finished;
    // A journal of a run that was stopped simply ends: its races are all there is.
    if (run.end && run.end->kind != ReplayEnd::Kind::done) import.refusal = replayEndText(*run.end);
    return import;
}

std::vector<std::string> keptAsideLines(const RaceCard& card, const Stored& stored) {
    std::vector<std::string> lines;
    for (const HorseName& horse : stored.keptAside) {
        const std::string which = horse.twin == 1 ? std::string() : "the " + ordinal(horse.twin) + " ";
        lines.push_back("race " + std::to_string(card.raceNumber) + ": the result of " + which + printable(horse.name) +
                        " is kept aside: no such horse now");
    }
    return lines;
}

std::string importCounts(const JournalImport& import) {
    return std::to_string(import.added) + (import.added == 1 ? " race" : " races") + " added, " +
           std::to_string(import.replaced) + " replaced, " + std::to_string(import.unfinished) + " unfinished" +
           (import.notStored > 0 ? ", " + std::to_string(import.notStored) + " not stored" : std::string());
}

}  // namespace zeltran
