// The 90% interval of each chance: the delta method's gradient against
// finite differences of the chances themselves, and on the simulated
// library, how often the interval holds the chance the finish was drawn
// from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "race_simulator.hpp"
#include "simulated_library.hpp"
#include "stats/odds_model.hpp"
#include "stats/overlays.hpp"

namespace zeltran {
namespace {

double logit(double p) { return std::log(p / (1 - p)); }

// A fit on few races, so that the intervals are wide and the covariance
// far from diagonal; its rows have every flag but a missing Ability Time.
TEST(ChanceInterval, TheDeltaMethodAgreesWithFiniteDifferences) {
    const std::vector<StatsRace> races(test::simulatedLibrary().begin(), test::simulatedLibrary().begin() + 300);
    const OddsModel model = fitOddsModel(races);
    ASSERT_GE(model.races, 250);
    int horses = 0;
    for (std::size_t r = 0; r < 40; ++r) {
        const StatsRace& race = test::simulatedLibrary()[2000 + r];
        const std::vector<double> p = horseChances(model, race);
        const std::vector<ChanceInterval> intervals = chanceIntervals(model, race);
        // Each chance's derivative by each coefficient, from the chances at
        // the coefficient a step either side.
        std::vector<FeatureRow> gradient(race.horses.size());
        for (std::size_t c = 0; c < featureCount; ++c) {
            constexpr double step = 1e-5;
            OddsModel up = model;
            OddsModel down = model;
            up.coefficients[c] += step;
            down.coefficients[c] -= step;
            const std::vector<double> above = horseChances(up, race);
            const std::vector<double> below = horseChances(down, race);
            for (std::size_t i = 0; i < race.horses.size(); ++i) gradient[i][c] = (above[i] - below[i]) / (2 * step);
        }
        for (std::size_t i = 0; i < race.horses.size(); ++i) {
            if (race.horses[i].scratched) {
                EXPECT_EQ(intervals[i].low, 0.0);
                EXPECT_EQ(intervals[i].high, 0.0);
                continue;
            }
            double variance = 0;
            for (std::size_t a = 0; a < featureCount; ++a) {
                for (std::size_t b = 0; b < featureCount; ++b) {
                    variance += gradient[i][a] * model.covariance[a * featureCount + b] * gradient[i][b];
                }
            }
            const double half = intervalZ * std::sqrt(variance) / (p[i] * (1 - p[i]));
            SCOPED_TRACE(race.horses[i].name);
            EXPECT_LT(intervals[i].low, p[i]);
            EXPECT_GT(intervals[i].high, p[i]);
            EXPECT_NEAR(logit(intervals[i].low), logit(p[i]) - half, 1e-6 * (1 + half));
            EXPECT_NEAR(logit(intervals[i].high), logit(p[i]) + half, 1e-6 * (1 + half));
            ++horses;
        }
    }
    EXPECT_GT(horses, 300);
}

// A lone starter's chance is sure; a model without a covariance (none
// fitted) gives every chance as its own interval.
TEST(ChanceInterval, ALoneStarterAndAModelWithoutErrorsAreSure) {
    const OddsModel fitted = fitOddsModel(test::simulatedLibrary());
    StatsRace race = test::simulatedLibrary()[100];
    for (std::size_t i = 1; i < race.horses.size(); ++i) race.horses[i].scratched = true;
    const std::vector<ChanceInterval> lone = chanceIntervals(fitted, race);
    EXPECT_EQ(lone[0].low, 1.0);
    EXPECT_EQ(lone[0].high, 1.0);
    OddsModel bare;
    bare.coefficients = fitted.coefficients;
    const StatsRace& field = test::simulatedLibrary()[100];
    const std::vector<double> p = horseChances(bare, field);
    const std::vector<ChanceInterval> sure = chanceIntervals(bare, field);
    for (std::size_t i = 0; i < field.horses.size(); ++i) {
        EXPECT_EQ(sure[i].low, p[i]);
        EXPECT_EQ(sure[i].high, p[i]);
    }
}

// Fitted on a simulated library, the intervals hold the true chance of
// about nine horses in ten. The horses of one library share one fit, so its
// share is as near 90% as that fit is near the truth (95% for the tests'
// own 3,000 races): over libraries of eight seeds the share settles.
TEST(ChanceInterval, CoversTheSimulatorsTrueChanceOfAboutNinetyPercent) {
    int horses = 0;
    int covered = 0;
    std::vector<double> shares;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        sim::Options options;
        options.programRatings = false;
        options.races = 1000;
        options.seed = seed;
        const std::vector<sim::SimulatedRace> simulated = sim::simulateLibrary(options);
        const std::vector<StatsRace> races = statsRacesOf(sim::storedRaces(simulated));
        const OddsModel model = fitOddsModel(races);
        int held = 0;
        int all = 0;
        for (std::size_t r = 0; r < races.size(); ++r) {
            const std::vector<ChanceInterval> intervals = chanceIntervals(model, races[r]);
            for (std::size_t i = 0; i < races[r].horses.size(); ++i) {
                if (races[r].horses[i].scratched) continue;
                const double truth = simulated[r].trueChances[i];
                ++all;
                held += intervals[i].low <= truth && truth <= intervals[i].high;
            }
        }
        horses += all;
        covered += held;
        shares.push_back(static_cast<double>(held) / all);
    }
    ASSERT_GT(horses, 70000);
    const double share = static_cast<double>(covered) / horses;
    EXPECT_GT(share, 0.86) << covered << " of " << horses;
    EXPECT_LT(share, 0.94) << covered << " of " << horses;
    // No one library far off: an interval twice too narrow or too wide
    // would cover some 59% or 99.9%.
    for (const double s : shares) {
        EXPECT_GT(s, 0.75);
        EXPECT_LT(s, 0.99);
    }
}

}  // namespace
}  // namespace zeltran
