#include "stats_modes/journal_card.hpp"

#include "feed/library_rows.hpp"
#include "journal/card_journal.hpp"
#include "journal/journal_reader.hpp"
#include "replay/journal_replay.hpp"
#include "stats_modes/library_races.hpp"

namespace zeltran {

JournalCard journalCard(std::string_view journalText, SettingsFile& settingsFile) {
    const JournalRead read = readJournal(journalText);
    JournalCard card;
    const RaceReplayed rated = [&](const RaceCard& race, const HorseTable& table, std::int16_t ratedCount, int) {
        card.races.push_back(statsRaceOf(libraryRace(race, table, ratedCount), true));
    };
    const ReplayRun run = replayJournalRaces(read, settingsFile, rated);
    if (run.runEnd == RunEnd::generalFailure) {
        card.unfinished = "the run of this journal ended with the general failure; the race it was in is left out";
    } else if (run.end && run.end->kind == ReplayEnd::Kind::done) {
        card.unfinished = replayEndText(*run.end);
    } else if (run.end) {
        card.refusal = replayEndText(*run.end);
    }
    return card;
}

}  // namespace zeltran
