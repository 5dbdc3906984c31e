// The simulator's races typed through the real dialogue: the card's journal,
// replayed, gives every horse the figures of its simulated library race.
#include <gtest/gtest.h>

#include <set>

#include "race_simulator.hpp"
#include "stats_modes/journal_card.hpp"
#include "stats_modes/library_races.hpp"
#include "support/session.hpp"
#include "support/typed_journal.hpp"

namespace zeltran {
namespace {

using test::journalOf;

TEST(SimulatedJournal, TheDialogueGivesTheSimulatedFigures) {
    sim::Options options;
    options.races = 6;
    options.racesPerCard = 6;
    options.horsesPerRace = 12;
    const std::vector<sim::SimulatedRace> races = sim::simulateLibrary(options);
    test::FakeSettingsFile settings;
    const JournalCard card = journalCard(journalOf(sim::cardAnswers(races)), settings);
    EXPECT_FALSE(card.refusal) << *card.refusal;
    ASSERT_EQ(card.races.size(), races.size());
    int bracketed = 0;
    int unrated = 0;
    std::set<Rec> recs;
    for (std::size_t r = 0; r < races.size(); ++r) {
        const StatsRace simulated = statsRaceOf(races[r].stored.race);
        const StatsRace& typed = card.races[r];
        SCOPED_TRACE("race " + std::to_string(typed.raceNumber));
        EXPECT_EQ(typed.track, simulated.track);
        EXPECT_EQ(typed.dateText, simulated.dateText);
        EXPECT_EQ(typed.sprint, simulated.sprint);
        ASSERT_EQ(typed.horses.size(), simulated.horses.size());
        for (std::size_t h = 0; h < typed.horses.size(); ++h) {
            const StatsHorse& a = typed.horses[h];
            const StatsHorse& b = simulated.horses[h];
            SCOPED_TRACE(a.name);
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.esi, b.esi);
            EXPECT_EQ(a.fsi, b.fsi);
            EXPECT_EQ(a.avgClass, b.avgClass);
            EXPECT_EQ(a.pcr, b.pcr);
            EXPECT_EQ(a.ratingBracketed, b.ratingBracketed);
            EXPECT_EQ(a.rec, b.rec);
            bracketed += b.ratingBracketed && b.pcr.has_value();
            unrated += !b.pcr.has_value();
            recs.insert(b.rec);
        }
    }
    // The card walks the paths that matter: advisory ratings, too few
    // races, every layoff band.
    EXPECT_GT(bracketed, 0);
    EXPECT_GT(unrated, 0);
    EXPECT_EQ(recs, (std::set<Rec>{Rec::plus, Rec::neutral, Rec::minus, Rec::fitAfterLayoff}));
}

}  // namespace
}  // namespace zeltran
