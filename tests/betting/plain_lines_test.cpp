#include "betting/plain_lines.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zeltran {
namespace {

BetHorse horse(std::optional<double> odds, int pcrRank, std::optional<BetCents> won = {}, bool scratched = false) {
    return {odds, scratched, won.has_value(), won, pcrRank};
}

// Six races worked by hand: a tie for favourite, a scratched horse with
// odds, a tie for the top PCR, a dead heat, a winner whose payoff was never
// typed (that race pays no bet), a winner without final odds.
const std::vector<BetRace> sixRaces = {
    {1, 1, {horse(1.5, 2, 500), horse(3.0, 1), horse(8.0, 3)}},
    {2, 1, {horse(2.0, 1, 600), horse(2.0, 2), horse(4.0, 3, {}, true)}},
    {3, 2, {horse(0.8, 1), horse(4.0, 1, 1000), horse(6.0, 3)}},
    {4, 2, {horse(3.0, 2, 480), horse(3.5, 1, 520), horse(1.2, 3)}},
    {5, 3, {BetHorse{2.0, false, true, {}, 1}, horse(1.0, 2)}},
    {6, 3, {horse({}, 1, 900), horse(1.0, 2), horse(9.0, 3)}},
};

struct LineCase {
    const char* name;
    std::vector<Bet> (*line)(std::span<const BetRace>);
    int bets;
    int wins;
    BetCents returned;
};

TEST(PlainLines, SixRacesWorkedByHand) {
    const LineCase cases[] = {
        // 3 + 2 + 3 + 3 + 2: the scratched horse and the one without odds are not bet; both of the dead heat win.
        {"every-horse", everyHorseBets, 13, 5, 500 + 600 + 1000 + 480 + 520},
        // A; A and B tied; A; C; B.
        {"favourite", favouriteBets, 6, 2, 500 + 600},
        // B; A; A and B tied; B of the dead heat; A without odds.
        {"top-pcr", topPcrBets, 6, 4, 600 + 1000 + 520 + 900},
    };
    for (const LineCase& line : cases) {
        const BetRecord record = recordOf(line.line(sixRaces));
        EXPECT_EQ(record.bets, line.bets) << line.name;
        EXPECT_EQ(record.wins, line.wins) << line.name;
        EXPECT_EQ(record.staked, 200 * line.bets) << line.name;
        EXPECT_EQ(record.returned, line.returned) << line.name;
    }
}

TEST(PlainLines, ARaceWithAWinnerUnpaidIsNotBet) {
    EXPECT_FALSE(paysWinBets(sixRaces[4]));
    EXPECT_TRUE(paysWinBets(sixRaces[3]));
    for (const Bet& bet : everyHorseBets(sixRaces)) EXPECT_NE(bet.race, 5);
}

}  // namespace
}  // namespace zeltran
