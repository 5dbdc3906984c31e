#include "stats_modes/journal_card.hpp"

#include "journal/card_journal.hpp"
#include "journal/journal_reader.hpp"
#include "output/library_rows.hpp"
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
    if (run.end && run.end->kind != ReplayEnd::Kind::done) card.problem = replayEndText(*run.end);
    return card;
}

}  // namespace zeltran
