#pragma once
// The odds model: a conditional logit over the rated starters of each
// race, the chance of horse i being exp(b.x_i) / sum of exp(b.x_j), fitted
// by maximum likelihood with a small ridge on the library's own results.
#include <array>
#include <optional>
#include <vector>

#include "stats/race_features.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

// How a race with results serves the fit.
enum class FitUse {
    fitted,
    unratedWinner,  // no rated starter won: it says nothing of their chances
    oneStarter,     // fewer than two rated starters: nothing to compare
};
FitUse fitUse(const StatsRace& race);

// The public in the model: a second logit on the log of the model's chance
// and the log of the public's (see second_stage.hpp).
struct SecondStage {
    // The weights of the log of the model's chance and the public's, and
    // their standard errors from the inverse of the Hessian.
    double modelWeight = 1;
    double publicWeight = 0;
    double modelError = 0;
    double publicError = 0;
    int races = 0;  // fitted: every starter with final odds
    double logLikelihood = 0;
    double uniformLogLikelihood = 0;  // 1 / starters
};

struct OddsModel {
    FeatureRow coefficients{};
    // From the inverse of the penalised log-likelihood's Hessian.
    FeatureRow standardErrors{};
    // The whole inverse, row by row: the chances' intervals need the
    // coefficients' covariances, not their errors alone.
    std::array<double, featureCount * featureCount> covariance{};
    // The feature differed between two starters of a fitted race; one that
    // never did keeps a coefficient of 0 and tells nothing.
    std::array<bool, featureCount> seen{};
    int races = 0;
    int unratedWinnerRaces = 0;
    int oneStarterRaces = 0;
    int incompleteRaces = 0;  // some results, not all: left out
    // Over the fitted races, without the ridge; uniform: 1 / starters.
    double logLikelihood = 0;
    double uniformLogLikelihood = 0;
    int iterations = 0;
    // Fitted beside the model for the odds modes, on the races with final
    // odds; none with too few of them.
    std::optional<SecondStage> secondStage;

    double mcFaddenR2() const { return uniformLogLikelihood < 0 ? 1 - logLikelihood / uniformLogLikelihood : 0; }
};

// The ridge: half of this times the squared coefficients comes off the
// log-likelihood. Small beside the hundreds of races a fit needs.
constexpr double ridgePenalty = 0.5;

// No odds line from fewer fitted races than this.
constexpr int racesForOddsLine = 100;

class ModelRows;

// Over the fitted races of `data`, Newton's method from `start` with step
// halving; the penalised log-likelihood is concave, so it converges in a
// few steps from b = 0, and in one or two from the fit of a library that
// has gained a few races since.
OddsModel fitOddsModel(const ModelRows& data, const FeatureRow& start = {});

// Over races with complete results; the others are not looked at, but
// those with incomplete results are counted.
OddsModel fitOddsModel(const std::vector<StatsRace>& races);

// Each horse's chance by index into race.horses: 0 for a scratched horse,
// the chances of the others adding up to 1.
std::vector<double> horseChances(const OddsModel& model, const StatsRace& race);

}  // namespace zeltran
