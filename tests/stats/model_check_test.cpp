#include "stats/model_check.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "simulated_library.hpp"

namespace zeltran {
namespace {

// Tried on the newest fifth of the simulated library, every tenth's wins
// are within three binomial standard errors of the chances predicted for
// it, and the model beats the top PCR alone, which beats a random pick.
TEST(ModelCheck, CalibratedOnRacesItWasNotFittedOn) {
    const std::optional<ModelCheck> check = checkModel(test::simulatedLibrary());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->fittedRaces + check->triedRaces, fitOddsModel(test::simulatedLibrary()).races);
    EXPECT_EQ(check->triedRaces, (check->fittedRaces + check->triedRaces) / 5);
    ASSERT_EQ(check->model.deciles.size(), 10u);
    double previous = 0;
    for (const CalibrationRow& row : check->model.deciles) {
        SCOPED_TRACE(row.predictedPct);
        const double p = row.predictedPct / 100;
        const double se = std::sqrt(p * (1 - p) / row.horses);
        EXPECT_NEAR(row.observedPct / 100, p, 3 * se + 0.005);
        EXPECT_GE(row.predictedPct, previous);
        previous = row.predictedPct;
    }
    EXPECT_GT(check->model.mcFaddenR2(), check->topPcr.mcFaddenR2());
    EXPECT_GT(check->topPcr.mcFaddenR2(), 0.0);
    EXPECT_GT(check->model.topPickWinPct, check->topPcr.topPickWinPct);
}

TEST(ModelCheck, NoneFromFewerThanAHundredRacesWithARatedWinner) {
    std::vector<StatsRace> races(test::simulatedLibrary().begin(), test::simulatedLibrary().begin() + 120);
    int usable = 0;
    for (const StatsRace& r : races) usable += fitUse(r) == FitUse::fitted;
    while (usable >= racesForOddsLine) {
        usable -= fitUse(races.back()) == FitUse::fitted;
        races.pop_back();
    }
    EXPECT_FALSE(checkModel(races));
}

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
