#include "stats/odds_model.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zeltran {
namespace {

constexpr auto recPlus = static_cast<std::size_t>(Feature::recPlus);

// Two horses a race, alike but for Rec "+", which wins `wins` of `races`.
std::vector<StatsRace> recPlusRaces(int races, int wins) {
    std::vector<StatsRace> out;
    for (int r = 0; r < races; ++r) {
        StatsRace race;
        race.hasResults = true;
        race.starters = 2;
        StatsHorse plus;
        plus.rec = Rec::plus;
        StatsHorse other;
        other.rec = Rec::neutral;
        (r < wins ? plus : other).finish = 1;
        (r < wins ? other : plus).finish = 2;
        race.horses = {plus, other};
        out.push_back(race);
    }
    return out;
}

// With one flag the fit has a closed form: the score is zero where
// wins - races * s(b) = ridge * b, s the logistic function.
TEST(OddsModel, OneFlagMeetsItsEquation) {
    const OddsModel model = fitOddsModel(recPlusRaces(120, 90));
    const double b = model.coefficients[recPlus];
    const double s = 1 / (1 + std::exp(-b));
    EXPECT_NEAR(90 - 120 * s, ridgePenalty * b, 1e-8);
    EXPECT_NEAR(b, std::log(3.0), 0.03);  // 3 to 1, drawn a little to 0 by the ridge
    EXPECT_NEAR(model.standardErrors[recPlus], 1 / std::sqrt(120 * s * (1 - s) + ridgePenalty), 1e-8);
    EXPECT_EQ(model.races, 120);
    EXPECT_NEAR(model.uniformLogLikelihood, 120 * std::log(0.5), 1e-9);
    EXPECT_NEAR(model.logLikelihood, 90 * std::log(s) + 30 * std::log(1 - s), 1e-9);
    // Nothing else ever differed: no coefficient, and said so.
    for (std::size_t c = 0; c < featureCount; ++c) {
        EXPECT_EQ(model.seen[c], c == recPlus) << featureNames[c];
        if (c != recPlus) {
            EXPECT_NEAR(model.coefficients[c], 0.0, 1e-12) << featureNames[c];
        }
    }
}

TEST(OddsModel, RacesThatTellNothingAreLeftOutAndCounted) {
    std::vector<StatsRace> races = recPlusRaces(10, 5);
    races[0].horses[0].finish = 2;        // a horse not rated won
    races[1].horses[1].scratched = true;  // one rated starter left
    StatsRace noResults = races[2];
    noResults.hasResults = false;
    races.push_back(noResults);
    races[3].horses[1].finish.reset();  // the loser has no result yet
    const OddsModel model = fitOddsModel(races);
    EXPECT_EQ(model.races, 7);
    EXPECT_EQ(model.unratedWinnerRaces, 1);
    EXPECT_EQ(model.oneStarterRaces, 1);
    EXPECT_EQ(model.incompleteRaces, 1);
    // The same fit as without the incomplete race.
    std::vector<StatsRace> without = races;
    without.erase(without.begin() + 3);
    const OddsModel same = fitOddsModel(without);
    EXPECT_EQ(model.coefficients, same.coefficients);
    EXPECT_EQ(model.logLikelihood, same.logLikelihood);
}

TEST(OddsModel, ChancesAddUpToOneAndAScratchedHorseHasNone) {
    StatsRace race = recPlusRaces(1, 1)[0];
    StatsHorse third;
    third.rec = Rec::minus;
    third.scratched = true;
    race.horses.push_back(third);
    OddsModel model;
    model.coefficients[recPlus] = std::log(3.0);
    const std::vector<double> chances = horseChances(model, race);
    EXPECT_NEAR(chances[0], 0.75, 1e-12);
    EXPECT_NEAR(chances[1], 0.25, 1e-12);
    EXPECT_EQ(chances[2], 0.0);
}

}  // namespace
}  // namespace zeltran
