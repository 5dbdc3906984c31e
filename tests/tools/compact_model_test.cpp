// The odds model's compact rows (floats) against a plain fit in doubles on
// the simulated library of 3,000 races, and warm starts against cold ones.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>

#include "simulated_library.hpp"
#include "stats/model_check.hpp"
#include "stats/model_rows.hpp"
#include "stats/odds_model.hpp"

namespace zeltran {
namespace {

struct DoubleFit {
    Eigen::VectorXd b;
    Eigen::VectorXd se;
    double logLikelihood = 0;
};

// The textbook conditional logit over the features in doubles, each race's
// rows gathered apart: the sums in a different order from the fit's one
// pass, to the same top.
DoubleFit doubleFit(const std::vector<StatsRace>& races) {
    constexpr auto k = static_cast<Eigen::Index>(featureCount);
    std::vector<Eigen::MatrixXd> xs;
    std::vector<Eigen::VectorXd> wons;
    for (const StatsRace& race : races) {
        if (resultsState(race) != ResultsState::complete || fitUse(race) != FitUse::fitted) continue;
        const RaceFeatures f = raceFeatures(race);
        const auto n = static_cast<Eigen::Index>(f.rows.size());
        Eigen::MatrixXd x(n, k);
        Eigen::VectorXd won(n);
        int winners = 0;
        for (std::size_t h : f.horse) winners += race.horses[h].won();
        for (Eigen::Index r = 0; r < n; ++r) {
            const auto at = static_cast<std::size_t>(r);
            for (Eigen::Index c = 0; c < k; ++c) x(r, c) = f.rows[at][static_cast<std::size_t>(c)];
            won(r) = race.horses[f.horse[at]].won() ? 1.0 / winners : 0.0;
        }
        xs.push_back(x);
        wons.push_back(won);
    }
    Eigen::VectorXd b = Eigen::VectorXd::Zero(k);
    Eigen::MatrixXd information;
    double logLikelihood = 0;
    for (int step = 0; step < 100; ++step) {
        Eigen::VectorXd gradient = -ridgePenalty * b;
        information = ridgePenalty * Eigen::MatrixXd::Identity(k, k);
        logLikelihood = 0;
        for (std::size_t r = 0; r < xs.size(); ++r) {
            const Eigen::VectorXd scores = xs[r] * b;
            const double top = scores.maxCoeff();
            const Eigen::VectorXd e = (scores.array() - top).exp();
            const Eigen::VectorXd p = e / e.sum();
            logLikelihood += wons[r].dot(scores) - top - std::log(e.sum());
            gradient += xs[r].transpose() * (wons[r] - p);
            const Eigen::VectorXd mean = xs[r].transpose() * p;
            information += xs[r].transpose() * p.asDiagonal() * xs[r] - mean * mean.transpose();
        }
        const Eigen::VectorXd move = information.ldlt().solve(gradient);
        b += move;
        if (move.norm() < 1e-13) break;
    }
    const Eigen::MatrixXd covariance = information.ldlt().solve(Eigen::MatrixXd::Identity(k, k));
    return {b, covariance.diagonal().cwiseSqrt(), logLikelihood};
}

// What the floats cost: a feature standardised within its race keeps 24
// bits, so each coefficient moves by far less than a millionth of itself
// (or of its standard error, for one near 0): the third decimal the model's
// table prints, and its likelihood's first, do not move.
TEST(CompactModel, TheFloatRowsFitAsTheDoublesWithinAMillionth) {
    const std::vector<StatsRace>& races = test::simulatedLibrary();
    const OddsModel model = fitOddsModel(races);
    const DoubleFit exact = doubleFit(races);
    for (std::size_t c = 0; c < featureCount; ++c) {
        SCOPED_TRACE(featureNames[c]);
        const auto i = static_cast<Eigen::Index>(c);
        const double scale = std::abs(exact.b(i)) + exact.se(i);
        EXPECT_NEAR(model.coefficients[c], exact.b(i), 1e-6 * scale);
        EXPECT_NEAR(model.standardErrors[c], exact.se(i), 1e-6 * exact.se(i));
    }
    EXPECT_NEAR(model.logLikelihood, exact.logLikelihood, 1e-6 * std::abs(exact.logLikelihood));
}

// A library that gained races since its last fit: Newton's method from the
// last fit's coefficients reaches the fit from 0, in fewer steps.
TEST(CompactModel, AWarmStartReachesTheColdFitInFewerSteps) {
    const std::vector<StatsRace>& races = test::simulatedLibrary();
    ModelRows after;
    for (const StatsRace& race : races) after.add(race);
    const OddsModel cold = fitOddsModel(after);
    for (const std::size_t gained : {std::size_t{1}, std::size_t{30}}) {
        SCOPED_TRACE(gained);
        ModelRows before;
        for (std::size_t r = 0; r + gained < races.size(); ++r) before.add(races[r]);
        const OddsModel last = fitOddsModel(before);
        const OddsModel warm = fitOddsModel(after, last.coefficients);
        EXPECT_LE(warm.iterations, 3);
        EXPECT_LT(warm.iterations, cold.iterations);
        for (std::size_t c = 0; c < featureCount; ++c) {
            SCOPED_TRACE(featureNames[c]);
            EXPECT_NEAR(warm.coefficients[c], cold.coefficients[c], 1e-9);
            EXPECT_NEAR(warm.standardErrors[c], cold.standardErrors[c], 1e-9);
        }
        EXPECT_NEAR(warm.logLikelihood, cold.logLikelihood, 1e-9 * std::abs(cold.logLikelihood));
        EXPECT_EQ(warm.races, cold.races);
    }
}

// The check on the newest fifth is the same from any start of its fit.
TEST(CompactModel, TheCheckStartedFromTheWholeFitIsTheCheckFromZero) {
    ModelRows data;
    for (const StatsRace& race : test::simulatedLibrary()) data.add(race);
    const std::optional<ModelCheck> cold = checkModel(data);
    const std::optional<ModelCheck> warm = checkModel(data, fitOddsModel(data).coefficients);
    ASSERT_TRUE(cold && warm);
    EXPECT_NEAR(warm->model.logLikelihood, cold->model.logLikelihood, 1e-9);
    EXPECT_DOUBLE_EQ(warm->topPcr.logLikelihood, cold->topPcr.logLikelihood);
    for (std::size_t d = 0; d < 10; ++d)
        EXPECT_NEAR(warm->model.deciles[d].predictedPct, cold->model.deciles[d].predictedPct, 1e-9);
}

}  // namespace
}  // namespace zeltran
