#include "stats/model_check.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zeltran {
namespace {

// The baseline by hand: the top PCR of four wins every other race, so in
// the tried races it gets 1/2 and each of the others 1/6.
TEST(ModelCheck, TheTopPcrBaselineGetsItsWinShare) {
    std::vector<StatsRace> races;
    for (int r = 0; r < 125; ++r) {
        StatsRace race;
        race.hasResults = true;
        race.raceDay = r;
        const int winner = r % 2 == 0 ? 3 : 0;
        for (int h = 0; h < 4; ++h) {
            StatsHorse horse;
            horse.pcr = static_cast<std::int16_t>(100 + 10 * h);
            horse.finish = h == winner ? 1 : 2 + h;
            race.horses.push_back(horse);
        }
        races.push_back(race);
    }
    // Races with a horse of no result are no part of it: neither fitted nor tried.
    std::vector<StatsRace> more = races;
    for (int r = 0; r < 10; ++r) {
        StatsRace race = races[static_cast<std::size_t>(r)];
        race.raceDay = 1000 + r;  // newer than every other
        race.horses[1].finish.reset();
        more.push_back(race);
    }
    const std::optional<ModelCheck> check = checkModel(more);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->triedRaces, 25);
    EXPECT_EQ(check->fittedRaces, 100);
    // Tried, races 100 to 124: 13 wins of the top PCR at 1/2, 12 of another at 1/6.
    EXPECT_NEAR(check->topPcr.logLikelihood, 13 * std::log(0.5) + 12 * std::log(0.5 / 3), 1e-9);
    EXPECT_NEAR(check->topPcr.uniformLogLikelihood, 25 * std::log(0.25), 1e-9);
    EXPECT_NEAR(check->topPcr.topPickWinPct, 100.0 * 13 / 25, 1e-9);
}

}  // namespace
}  // namespace zeltran
