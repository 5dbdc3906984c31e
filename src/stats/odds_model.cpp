#include "stats/odds_model.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "stats/model_rows.hpp"

namespace zeltran {
namespace {

// The chances of one race's scores, steadied by the highest.
Eigen::VectorXd softmax(const Eigen::VectorXd& scores) {
    // Element by element: GCC 12 takes Eigen's packets here for uninitialised.
    const double top = scores.maxCoeff();
    Eigen::VectorXd e(scores.size());
    double sum = 0;
    for (Eigen::Index i = 0; i < scores.size(); ++i) sum += e(i) = std::exp(scores(i) - top);
    return e / sum;
}

}  // namespace

FitUse fitUse(const StatsRace& race) {
    int running = 0;
    bool ratedWinner = false;
    for (const StatsHorse& h : race.horses) {
        if (h.scratched) continue;
        ++running;
        ratedWinner = ratedWinner || h.won();
    }
    if (!ratedWinner) return FitUse::unratedWinner;
    return running < 2 ? FitUse::oneStarter : FitUse::fitted;
}

OddsModel fitOddsModel(const ModelRows& data, const FeatureRow& start) {
    OddsModel model;
    model.races = data.races();
    model.unratedWinnerRaces = data.unratedWinnerRaces();
    model.oneStarterRaces = data.oneStarterRaces();
    model.incompleteRaces = data.incompleteRaces();
    model.uniformLogLikelihood = data.uniformLogLikelihood();
    model.seen = data.seen();
    const LogitFit fit = fitLogit(data.rows(), start, ridgePenalty);
    for (std::size_t c = 0; c < featureCount; ++c) {
        model.coefficients[c] = fit.coefficients[c];
        model.standardErrors[c] = std::sqrt(std::max(0.0, fit.covariance[c * featureCount + c]));
    }
    std::copy(fit.covariance.begin(), fit.covariance.end(), model.covariance.begin());
    model.logLikelihood = fit.logLikelihood;
    model.iterations = fit.iterations;
    return model;
}

OddsModel fitOddsModel(const std::vector<StatsRace>& races) {
    ModelRows data;
    for (const StatsRace& race : races) data.add(race);
    return fitOddsModel(data);
}

std::vector<double> horseChances(const OddsModel& model, const StatsRace& race) {
    const RaceFeatures f = raceFeatures(race);
    std::vector<double> chances(race.horses.size(), 0.0);
    if (f.rows.empty()) return chances;
    Eigen::VectorXd scores(static_cast<Eigen::Index>(f.rows.size()));
    for (std::size_t r = 0; r < f.rows.size(); ++r) {
        double s = 0;
        for (std::size_t c = 0; c < featureCount; ++c) s += model.coefficients[c] * f.rows[r][c];
        scores(static_cast<Eigen::Index>(r)) = s;
    }
    const Eigen::VectorXd p = softmax(scores);
    for (std::size_t r = 0; r < f.rows.size(); ++r) chances[f.horse[r]] = p(static_cast<Eigen::Index>(r));
    return chances;
}

}  // namespace zeltran
