#include "stats/odds_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "race/race_results.hpp"
#include "simulated_library.hpp"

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

// The simulated library: winners drawn from a known logit on the figures
// of 3,000 races. The fit finds every coefficient within three of its
// standard errors of the truth.
TEST(OddsModel, FindsTheTruthOfASimulatedLibrary) {
    const sim::Truth truth = sim::defaultTruth();
    const OddsModel model = fitOddsModel(test::simulatedLibrary());
    EXPECT_GT(model.races, 2800);
    EXPECT_GT(model.unratedWinnerRaces, 0);
    EXPECT_LT(model.iterations, 20);
    for (std::size_t c = 0; c < featureCount; ++c) {
        SCOPED_TRACE(featureNames[c]);
        // Every simulated horse has an Ability Time, as every rated horse of a run does.
        EXPECT_EQ(model.seen[c], c != static_cast<std::size_t>(Feature::noAbilityTime));
        if (!model.seen[c]) continue;
        EXPECT_GT(model.standardErrors[c], 0.0);
        EXPECT_LT(model.standardErrors[c], 0.25);
        EXPECT_NEAR(model.coefficients[c], truth.coefficients[c], 3 * model.standardErrors[c]);
    }
    EXPECT_GT(model.mcFaddenR2(), 0.05);
    EXPECT_LT(model.logLikelihood, 0.0);
    EXPECT_GT(model.logLikelihood, model.uniformLogLikelihood);
}

// The simulated results are ones a handicapper could type or import: each
// name once in its race, so that results find their horse, and every win
// payoff one the results take (a dead heat's too).
TEST(SimulatedLibrary, ResultsAsTheResultsRulesTakeThem) {
    int deadHeats = 0;
    for (const StoredRace& race : test::simulatedStoredRaces()) {
        SCOPED_TRACE(race.race.card.dateText + " race " + std::to_string(race.race.card.raceNumber));
        std::set<std::string> names;
        for (const LibraryHorse& horse : race.race.horses) names.insert(horse.row.name);
        EXPECT_EQ(names.size(), race.race.horses.size());
        int winners = 0;
        for (const HorseResult& result : race.results->horses) {
            if (result.win) {
                EXPECT_EQ(payoffRefusal(*result.win), std::nullopt) << *result.win;
            }
            winners += result.finish == 1;
        }
        deadHeats += winners > 1;
    }
    EXPECT_GT(deadHeats, 0);
}

}  // namespace
}  // namespace zeltran
