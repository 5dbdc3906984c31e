#include "stats/figure_stats.hpp"

#include <gtest/gtest.h>

#include "hand_worked_library.hpp"

namespace zeltran {
namespace {

using test::handWorkedLibrary;

struct Expected {
    const char* figure;
    int rank;
    BracketSplit split;
    int starters;
    int winners;
    double winPct;
    double low;
    double high;
    double impactValue;
    double roi;
};

// The whole library: 25 starters (4+5+4+3+5+4, the scratch not among them)
// and 7 winners (the dead heat counts two, the horse not rated one), so an
// impact value is (winners / 7) / (starters / 25).
TEST(FigureStats, HandWorkedLibraryByRank) {
    const FigureStats stats = figureStats(handWorkedLibrary());
    const Expected cases[] = {
        // Rank 1: A, A, A and B (tied), A, A, B: 7 horses, winners in races 1, 3 and 4.
        // $6.40 + $8.20 + $3.20 back on $14: +3.80 / 14 = 0.271. Wilson 3/7: 15.8 to 75.0.
        {"PCR", 1, BracketSplit::all, 7, 3, 300.0 / 7, 15.82, 74.95, (3.0 / 7) / (7.0 / 25), 3.80 / 14},
        // Rank 2: B, B, (none in race 3: the tie skips it), B, B, A: winners in races 2, 4 (the dead
        // heat) and 6: $5.00 + $4.80 + $12.60 on $10. Wilson 3/5: 23.1 to 88.2.
        {"PCR", 2, BracketSplit::all, 5, 3, 60.0, 23.07, 88.24, (3.0 / 7) / (5.0 / 25), 12.40 / 10},
        // Rank 2 in brackets: race 6's A alone, a winner at $12.60. Wilson 1/1: 20.7 to 100.
        {"PCR", 2, BracketSplit::yes, 1, 1, 100.0, 20.65, 100.0, (1.0 / 7) / (1.0 / 25), 10.60 / 2},
        // Rank 2 not in brackets: $9.80 on $8. Wilson 2/4: 15.0 to 85.0.
        {"PCR", 2, BracketSplit::no, 4, 2, 50.0, 15.00, 85.00, (2.0 / 7) / (4.0 / 25), 1.80 / 8},
        // Rank 3: C in every race (race 4's D is scratched), no winner. Wilson 0/6: 0 to 39.0.
        {"PCR", 3, BracketSplit::all, 6, 0, 0.0, 0.0, 39.03, 0.0, -1.0},
        // Race 1 only: A and C tie for the fastest, A wins at $6.40. Wilson 1/2: 9.5 to 90.5.
        {"AbilityTime", 1, BracketSplit::all, 2, 1, 50.0, 9.45, 90.55, (1.0 / 7) / (2.0 / 25), 2.40 / 4},
        // Race 1's A is first by PCR and by the Ability Time.
        {"Top2Figures", 1, BracketSplit::all, 1, 1, 100.0, 20.65, 100.0, (1.0 / 7) / (1.0 / 25), 4.40 / 2},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(std::string(e.figure) + " rank " + std::to_string(e.rank));
        const RankLine* line = stats.line(e.figure, e.rank, e.split);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->starters, e.starters);
        EXPECT_EQ(line->winners, e.winners);
        EXPECT_NEAR(*line->winPct, e.winPct, 1e-9);
        EXPECT_NEAR(*line->winPctLow, e.low, 0.005);
        EXPECT_NEAR(*line->winPctHigh, e.high, 0.005);
        EXPECT_NEAR(*line->impactValue, e.impactValue, 1e-9);
        EXPECT_NEAR(*line->roi, e.roi, 1e-9);
    }
}

TEST(FigureStats, HandWorkedLibraryCounts) {
    const FigureStats stats = figureStats(handWorkedLibrary());
    EXPECT_EQ(stats.races, 6);
    EXPECT_EQ(stats.unratedWinnerRaces, 1);
    EXPECT_EQ(stats.scratches, 1);
    EXPECT_EQ(stats.fieldStarters, 25);
    EXPECT_EQ(stats.winners, 7);
    EXPECT_EQ(stats.racesWithoutPayoff, 0);
    // 1 / starters: 1/4, 1/5, 1/4, 1/3 (the dead heat among 3 no different), 1/5, 1/4 over 6 races.
    EXPECT_NEAR(*stats.randomPickPct, 100 * (0.25 + 0.2 + 0.25 + 1.0 / 3 + 0.2 + 0.25) / 6, 1e-9);
    // Figures no horse has: no starters, nothing to divide.
    const RankLine* esi = stats.line("ESI", 1, BracketSplit::all);
    ASSERT_NE(esi, nullptr);
    EXPECT_EQ(esi->starters, 0);
    EXPECT_FALSE(esi->winPct || esi->winPctLow || esi->impactValue || esi->roi);
    // 5 figures x 3 ranks x all, yes, no, then the horses first by two figures.
    EXPECT_EQ(stats.lines.size(), 5u * 3 * 3 + 1);
}

// A horse with no result is no losing start: its race is left out whole
// and counted apart, until every rated horse has a finish or a scratch.
TEST(FigureStats, ARaceWithIncompleteResultsIsLeftOutAndCounted) {
    std::vector<StatsRace> races = handWorkedLibrary();
    races[0].horses[3].finish.reset();  // race 1's D: no result typed
    races[2].horses[0].finish.reset();  // race 3's A, tied for the top PCR
    StatsRace none = races[1];
    none.hasResults = false;  // no results at all: not counted as incomplete
    for (StatsHorse& h : none.horses) h.finish.reset();
    races.push_back(none);
    EXPECT_EQ(resultsState(races[0]), ResultsState::incomplete);
    EXPECT_EQ(resultsState(races[3]), ResultsState::complete);  // its scratch is a result
    EXPECT_EQ(resultsState(none), ResultsState::none);

    const FigureStats stats = figureStats(races);
    EXPECT_EQ(stats.races, 4);
    EXPECT_EQ(stats.incompleteRaces, 2);
    EXPECT_EQ(stats.fieldStarters, 5 + 3 + 5 + 4);
    // Rank 1 by PCR without races 1 and 3: A, A, A, B; the dead heat's A wins.
    const RankLine* top = stats.line("PCR", 1, BracketSplit::all);
    EXPECT_EQ(top->starters, 4);
    EXPECT_EQ(top->winners, 1);
    // The same as the four complete races alone.
    const FigureStats complete = figureStats({races[1], races[3], races[4], races[5]});
    for (std::size_t i = 0; i < stats.lines.size(); ++i) {
        EXPECT_EQ(stats.lines[i].starters, complete.lines[i].starters) << i;
        EXPECT_EQ(stats.lines[i].winners, complete.lines[i].winners) << i;
        EXPECT_EQ(stats.lines[i].roi, complete.lines[i].roi) << i;
    }
    EXPECT_EQ(stats.randomPickPct, complete.randomPickPct);
}

TEST(FigureStats, AWinnerWithoutItsPayoffLeavesItsRaceOutOfTheReturnsOnly) {
    std::vector<StatsRace> races = handWorkedLibrary();
    races[0].horses[0].winCents.reset();  // race 1's winner, $6.40 no longer known
    const FigureStats stats = figureStats(races);
    EXPECT_EQ(stats.racesWithoutPayoff, 1);
    const RankLine* top = stats.line("PCR", 1, BracketSplit::all);
    EXPECT_EQ(top->starters, 7);
    EXPECT_EQ(top->winners, 3);
    // Races 2 to 6: 6 rank-1 horses staked $12, $8.20 + $3.20 back.
    EXPECT_NEAR(*top->roi, (11.40 - 12) / 12, 1e-9);
    // Race 1's loser at rank 2 is left out with it: 4 bets, $22.40 back.
    EXPECT_NEAR(*stats.line("PCR", 2, BracketSplit::all)->roi, (22.40 - 8) / 8, 1e-9);
}

// A $2 place bet pays its place payoff for 1st or 2nd, a show bet its show
// payoff for 1st to 3rd; race 4 (three ran, no show pool) is out of the
// show returns only.
TEST(FigureStats, PlaceAndShowReturnsByRank) {
    const FigureStats stats = figureStats(handWorkedLibrary());
    EXPECT_EQ(stats.racesWithoutPlacePayoff, 0);
    EXPECT_EQ(stats.racesWithoutShowPayoff, 1);
    struct Returns {
        const char* figure;
        int rank;
        BracketSplit split;
        double placeRoi;
        double showRoi;
    };
    const Returns cases[] = {
        // Place: $3.60 + $3.00 + $4.60 (both of the tie) + $2.60 (the dead heat) + $5.40 + $3.80 on 7 bets.
        // Show, race 4 out: $2.80 + $2.40 + $2.40 + $3.20 + $3.80 + $2.80 on 6.
        {"PCR", 1, BracketSplit::all, (23.00 - 14) / 14, (17.40 - 12) / 12},
        // Place: $4.20 + $3.40 + $3.00 (the dead heat's other horse) + $6.00; race 5's B was 3rd.
        // Show: $3.00 + $2.60 + $4.40 + $4.20 on 4, race 4 out.
        {"PCR", 2, BracketSplit::all, (16.60 - 10) / 10, (14.20 - 8) / 8},
        {"PCR", 2, BracketSplit::yes, (6.00 - 2) / 2, (4.20 - 2) / 2},
        // Only race 2's C was 2nd; four of its five shows paid.
        {"PCR", 3, BracketSplit::all, (4.00 - 12) / 12, (14.40 - 10) / 10},
        // Race 1's A and C: a place for A alone, a show for both.
        {"AbilityTime", 1, BracketSplit::all, (3.60 - 4) / 4, (5.40 - 4) / 4},
        {"Top2Figures", 1, BracketSplit::all, (3.60 - 2) / 2, (2.80 - 2) / 2},
    };
    for (const Returns& e : cases) {
        SCOPED_TRACE(std::string(e.figure) + " rank " + std::to_string(e.rank));
        const RankLine* line = stats.line(e.figure, e.rank, e.split);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(*line->placeRoi, e.placeRoi, 1e-9);
        EXPECT_NEAR(*line->showRoi, e.showRoi, 1e-9);
    }
    const RankLine* esi = stats.line("ESI", 1, BracketSplit::all);
    EXPECT_FALSE(esi->placeRoi || esi->showRoi);
}

// Which races a pool's returns take: every rated horse that pool paid has
// its payoff, a dead heat paying each of its horses.
TEST(FigureStats, APaidHorseWithoutItsPayoffLeavesItsRaceOutOfThatPoolOnly) {
    struct Case {
        const char* what;
        void (*change)(StatsRace&);
        int withoutPlace;
        int withoutShow;
        double rankThreePlaceRoi;  // race 1's C
    };
    const Case cases[] = {
        {"as typed", [](StatsRace&) {}, 0, 0, -1.0},
        {"the 3rd's show untyped", [](StatsRace& r) { r.horses[2].showCents.reset(); }, 0, 1, -1.0},
        {"the winner's place untyped", [](StatsRace& r) { r.horses[0].placeCents.reset(); }, 1, 0, 0.0},
        // B and C dead-heat for 2nd: each is paid place and show.
        {"a dead heat for 2nd",
         [](StatsRace& r) {
             r.horses[2].finish = 2;
             r.horses[2].placeCents = 310;
         },
         0, 0, (3.10 - 2) / 2},
        {"a dead heat for 2nd, one place untyped", [](StatsRace& r) { r.horses[2].finish = 2; }, 1, 0, 0.0},
        // D finished 4th: no pool paid it, so its missing payoffs leave nothing out.
        {"the 4th paid nothing", [](StatsRace& r) { r.horses[3].showCents.reset(); }, 0, 0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatsRace race = handWorkedLibrary()[0];
        c.change(race);
        const FigureStats stats = figureStats({race});
        EXPECT_EQ(stats.racesWithoutPlacePayoff, c.withoutPlace);
        EXPECT_EQ(stats.racesWithoutShowPayoff, c.withoutShow);
        EXPECT_EQ(stats.racesWithoutPayoff, 0);
        const RankLine* third = stats.line("PCR", 3, BracketSplit::all);
        if (c.withoutPlace > 0) {
            EXPECT_FALSE(third->placeRoi);
        } else {
            EXPECT_NEAR(*third->placeRoi, c.rankThreePlaceRoi, 1e-9);
        }
        EXPECT_EQ(third->showRoi.has_value(), c.withoutShow == 0);
        // The win returns never move.
        EXPECT_NEAR(*stats.line("PCR", 1, BracketSplit::all)->roi, (6.40 - 2) / 2, 1e-9);
    }
}

TEST(FigureStats, HorsesOfTooFewRacesHaveNoRankButRunAndWin) {
    std::vector<StatsRace> races = {handWorkedLibrary()[0]};
    races[0].horses[0].pcr.reset();  // the winner: too few races for a PCR
    const FigureStats stats = figureStats(races);
    EXPECT_EQ(stats.unratedWinnerRaces, 0);
    const RankLine* top = stats.line("PCR", 1, BracketSplit::all);
    EXPECT_EQ(top->starters, 1);  // B, now the top PCR
    EXPECT_EQ(top->winners, 0);
    EXPECT_EQ(stats.line("PCR", 3, BracketSplit::all)->starters, 1);  // D
}

TEST(FigureRanks, TiesShareTheFirstPlaceOfThemAndTheFastestTimeComesFirst) {
    StatsRace race = test::race(1, 5,
                                {test::pcrHorse("A", 100, 1), test::pcrHorse("B", 120, 2), test::pcrHorse("C", 100, 3),
                                 test::pcrHorse("D", 130, 4), test::pcrHorse("E", 140, 5)});
    race.horses[4].scratched = true;
    EXPECT_EQ(figureRanks(race, Figure::pcr), (std::vector<int>{3, 2, 3, 1, 0}));
    race.horses[0].abilitySeconds = 71.2;
    race.horses[1].abilitySeconds = 70.8;
    race.horses[3].abilitySeconds = 71.2;
    EXPECT_EQ(figureRanks(race, Figure::abilityTime), (std::vector<int>{2, 1, 0, 2, 0}));
}

}  // namespace
}  // namespace zeltran
