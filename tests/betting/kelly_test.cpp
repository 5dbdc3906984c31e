#include "betting/kelly.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zeltran {
namespace {

TEST(Kelly, FractionOfTheEdge) {
    struct Case {
        double chance, odds, fraction;
    };
    const Case cases[] = {
        {0.5, 2.0, 0.25},  // 0.5 - 0.5 / 2
        {0.25, 3.0, 0.0},  // a fair price: no edge
        {0.2, 3.0, 0.0},   // against the bettor: nothing, not a negative stake
        {0.4, 0.0, 0.0},   // no odds to bet at
        {1.0, 0.5, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(kellyFraction(c.chance, c.odds), c.fraction) << c.chance << " " << c.odds;
}

TEST(Kelly, StakesFromTheBankrollAtEachRaceStart) {
    // Quarter Kelly of 1,000 units: 0.25 * 0.25 = 6.25% = 62.50 units.
    // Race 1: two horses staked on the 1,000 as it stood, the first loses,
    // the second wins paying $6.00 (3 to 1 back with its stake).
    // Race 2: the bankroll is 1000 - 62.5 + 62.5 * 2 = 1062.50; 6.25% of it.
    const std::vector<KellyChoice> choices = {
        {1, 1, 0.5, 2.0, 0}, {1, 1, 0.5, 2.0, 600}, {2, 2, 0.5, 2.0, 0}, {2, 2, 0.2, 3.0, 0},  // no edge: no bet
    };
    const std::vector<Bet> bets = kellyBets(choices);
    ASSERT_EQ(bets.size(), 3U);
    EXPECT_EQ(bets[0].stake, 6250);
    EXPECT_EQ(bets[0].returned, 0);
    EXPECT_EQ(bets[1].stake, 6250);
    EXPECT_EQ(bets[1].returned, 18750);
    EXPECT_EQ(bets[2].stake, 6641);  // 6.25% of 106,250 hundredths, rounded
    EXPECT_EQ(bets[2].race, 2);
}

TEST(Kelly, NoStakeOnceTheBankrollIsGone) {
    const std::vector<KellyChoice> choices = {{1, 1, 1.0, 0.5, 0}, {2, 2, 0.5, 2.0, 600}};
    // A sure thing at full Kelly stakes everything, and loses it.
    const std::vector<Bet> bets = kellyBets(choices, {100000, 1.0});
    ASSERT_EQ(bets.size(), 1U);
    EXPECT_EQ(bets[0].stake, 100000);
}

TEST(Kelly, StakesStopGrowingAtTheCeiling) {
    // Even money on a sure thing, all in: the bankroll doubles each race
    // until it passes a thousand times the start (after ten), and from then
    // on each stake is the ceiling's.
    std::vector<KellyChoice> choices;
    for (int race = 1; race <= 13; ++race) choices.push_back({race, race, 1.0, 1.0, 400});
    const std::vector<Bet> bets = kellyBets(choices, {100000, 1.0});
    ASSERT_EQ(bets.size(), 13U);
    EXPECT_EQ(bets[9].stake, 51200000);
    EXPECT_EQ(bets[10].stake, 100000000);
    EXPECT_EQ(bets[12].stake, 100000000);
    EXPECT_EQ(bets[12].returned, 200000000);
}

}  // namespace
}  // namespace zeltran
