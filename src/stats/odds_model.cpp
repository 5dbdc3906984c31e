#include "stats/odds_model.hpp"

#include <Eigen/Dense>
#include <cmath>

namespace zeltran {
namespace {

constexpr auto k = static_cast<Eigen::Index>(featureCount);
constexpr int maxIterations = 50;

// The fitted races' rows one under the other, and each row's share of its
// race's win (1, or 1/2 each for a dead heat).
struct FitData {
    Eigen::MatrixXd x;
    Eigen::VectorXd won;
    std::vector<Eigen::Index> starts{0};
};

FitData fitData(const std::vector<StatsRace>& races, OddsModel& model) {
    std::vector<FeatureRow> rows;
    std::vector<double> won;
    FitData data;
    for (const StatsRace& race : races) {
        if (!race.hasResults) continue;
        switch (fitUse(race)) {
            case FitUse::unratedWinner: ++model.unratedWinnerRaces; continue;
            case FitUse::oneStarter: ++model.oneStarterRaces; continue;
            case FitUse::fitted: break;
        }
        ++model.races;
        const RaceFeatures f = raceFeatures(race);
        int winners = 0;
        for (std::size_t h : f.horse) winners += race.horses[h].won();
        for (std::size_t r = 0; r < f.rows.size(); ++r) {
            rows.push_back(f.rows[r]);
            won.push_back(race.horses[f.horse[r]].won() ? 1.0 / winners : 0.0);
            for (std::size_t c = 0; c < featureCount; ++c) {
                if (f.rows[r][c] != f.rows[0][c]) model.seen[c] = true;
            }
        }
        model.uniformLogLikelihood -= std::log(static_cast<double>(f.rows.size()));
        data.starts.push_back(static_cast<Eigen::Index>(rows.size()));
    }
    data.x.resize(static_cast<Eigen::Index>(rows.size()), k);
    data.won.resize(static_cast<Eigen::Index>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < featureCount; ++c) {
            data.x(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) = rows[r][c];
        }
        data.won(static_cast<Eigen::Index>(r)) = won[r];
    }
    return data;
}

// The chances within one race, steadied by its highest score.
Eigen::VectorXd softmax(const Eigen::VectorXd& scores) {
    const Eigen::VectorXd e = (scores.array() - scores.maxCoeff()).exp();
    return e / e.sum();
}

double logLikelihood(const FitData& data, const Eigen::VectorXd& b) {
    const Eigen::VectorXd scores = data.x * b;
    double total = 0;
    for (std::size_t r = 0; r + 1 < data.starts.size(); ++r) {
        const Eigen::Index from = data.starts[r];
        const Eigen::Index n = data.starts[r + 1] - from;
        const Eigen::VectorXd s = scores.segment(from, n);
        const double logSum = s.maxCoeff() + std::log((s.array() - s.maxCoeff()).exp().sum());
        total += data.won.segment(from, n).dot(s) - logSum;
    }
    return total;
}

double penalised(const FitData& data, const Eigen::VectorXd& b) {
    return logLikelihood(data, b) - 0.5 * ridgePenalty * b.squaredNorm();
}

// The gradient and the negated Hessian of the penalised log-likelihood.
void derivatives(const FitData& data, const Eigen::VectorXd& b, Eigen::VectorXd& gradient,
                 Eigen::MatrixXd& information) {
    const Eigen::VectorXd scores = data.x * b;
    gradient = -ridgePenalty * b;
    information = ridgePenalty * Eigen::MatrixXd::Identity(k, k);
    for (std::size_t r = 0; r + 1 < data.starts.size(); ++r) {
        const Eigen::Index from = data.starts[r];
        const Eigen::Index n = data.starts[r + 1] - from;
        const auto x = data.x.middleRows(from, n);
        const Eigen::VectorXd p = softmax(scores.segment(from, n));
        gradient += x.transpose() * (data.won.segment(from, n) - p);
        const Eigen::RowVectorXd mean = p.transpose() * x;
        const Eigen::MatrixXd centred = x.rowwise() - mean;
        information += centred.transpose() * p.asDiagonal() * centred;
    }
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

OddsModel fitOddsModel(const std::vector<StatsRace>& races) {
    OddsModel model;
    const FitData data = fitData(races, model);
    Eigen::VectorXd b = Eigen::VectorXd::Zero(k);
    Eigen::VectorXd gradient;
    Eigen::MatrixXd information;
    double current = penalised(data, b);
    for (model.iterations = 0; model.iterations < maxIterations; ++model.iterations) {
        derivatives(data, b, gradient, information);
        const Eigen::VectorXd step = information.ldlt().solve(gradient);
        if (gradient.dot(step) < 1e-12) break;
        double t = 1;
        double next = penalised(data, b + step);
        while (next < current && t > 1e-6) {
            t /= 2;
            next = penalised(data, b + t * step);
        }
        b += t * step;
        current = next;
    }
    derivatives(data, b, gradient, information);
    const Eigen::MatrixXd covariance = information.ldlt().solve(Eigen::MatrixXd::Identity(k, k));
    for (std::size_t c = 0; c < featureCount; ++c) {
        const auto i = static_cast<Eigen::Index>(c);
        model.coefficients[c] = b(i);
        model.standardErrors[c] = std::sqrt(std::max(0.0, covariance(i, i)));
    }
    model.logLikelihood = logLikelihood(data, b);
    return model;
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
