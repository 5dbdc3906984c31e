#include "betting/bet_record.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zeltran {
namespace {

// Six $2 bets in five races over three days, worked by hand: two winners
// paying $6.40 and $10.50.
const std::vector<Bet> sixBets = {
    {1, 1, 200, 0}, {1, 1, 200, 640}, {2, 2, 200, 0}, {3, 2, 200, 0}, {4, 2, 200, 0}, {5, 3, 200, 1050},
};

TEST(BetRecord, SixBetsWorkedByHand) {
    const BetRecord record = recordOf(sixBets);
    EXPECT_EQ(record.bets, 6);
    EXPECT_EQ(record.wins, 2);
    EXPECT_EQ(record.staked, 1200);
    EXPECT_EQ(record.returned, 1690);
    EXPECT_DOUBLE_EQ(record.roi, 490.0 / 1200.0);
    // Losses 3, 4 and 5 after the first winner.
    EXPECT_EQ(record.longestLosingRun, 3);
    // The net runs -200, 240, 40, -160, -360, 490: from 240 down to -360.
    EXPECT_EQ(record.maxDrawdown, 600);
    EXPECT_LE(record.roiLow, record.roi);
    EXPECT_GE(record.roiHigh, record.roi);
}

TEST(BetRecord, BootstrapIsTheSameForTheSameSeedAndDrawsWholeRaces) {
    const BetRecord once = recordOf(sixBets);
    const BetRecord again = recordOf(sixBets);
    EXPECT_EQ(once.roiLow, again.roiLow);
    EXPECT_EQ(once.roiHigh, again.roiHigh);
    const BetRecord otherSeed = recordOf(sixBets, {1000, 7});
    EXPECT_TRUE(otherSeed.roiLow != once.roiLow || otherSeed.roiHigh != once.roiHigh);

    // Each race pays back exactly what was staked on it, over two bets: a
    // draw of whole races always breaks even, a draw of single bets would not.
    std::vector<Bet> evenRaces;
    for (int race = 1; race <= 20; ++race) {
        evenRaces.push_back({race, race, 200, 0});
        evenRaces.push_back({race, race, 200, 400});
    }
    const BetRecord even = recordOf(evenRaces);
    EXPECT_EQ(even.roi, 0.0);
    EXPECT_EQ(even.roiLow, 0.0);
    EXPECT_EQ(even.roiHigh, 0.0);
}

TEST(BetRecord, NoBetsAndNoWinners) {
    const BetRecord none = recordOf({});
    EXPECT_EQ(none.bets, 0);
    EXPECT_EQ(none.roi, 0.0);
    EXPECT_EQ(none.roiLow, 0.0);
    EXPECT_EQ(none.maxDrawdown, 0);

    const std::vector<Bet> losers = {{1, 1, 200, 0}, {2, 1, 200, 0}, {3, 2, 200, 0}};
    const BetRecord lost = recordOf(losers);
    EXPECT_EQ(lost.roi, -1.0);
    EXPECT_EQ(lost.roiLow, -1.0);
    EXPECT_EQ(lost.roiHigh, -1.0);
    EXPECT_EQ(lost.longestLosingRun, 3);
    EXPECT_EQ(lost.maxDrawdown, 600);
}

TEST(BetRecord, NetByDayAndItsChart) {
    const std::vector<DayNet> days = netByDay(sixBets);
    ASSERT_EQ(days.size(), 3U);
    EXPECT_EQ(days[0].net, 240);
    EXPECT_EQ(days[1].net, -360);
    EXPECT_EQ(days[2].net, 490);
    // 240 is 600/850 of the way up from -360: level 5 of 0 to 7.
    EXPECT_EQ(netChart(days, 80), "▆▁█");
    // Two columns for three days: the net at the end of each half.
    EXPECT_EQ(netChart(days, 2), "▁█");
    EXPECT_EQ(netChart({}, 80), "");
    const std::vector<DayNet> flat = {{1, 0}, {2, 0}};
    EXPECT_EQ(netChart(flat, 80), "▁▁");
}

}  // namespace
}  // namespace zeltran
