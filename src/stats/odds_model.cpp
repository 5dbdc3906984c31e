#include "stats/odds_model.hpp"

#include <Eigen/Dense>
#include <cmath>

namespace zeltran {
namespace {

constexpr auto k = static_cast<Eigen::Index>(featureCount);
constexpr int maxIterations = 50;

// Fixed sizes: no allocation inside a race.
using Rows = Eigen::Matrix<double, Eigen::Dynamic, static_cast<int>(featureCount), Eigen::RowMajor>;
using Vector = Eigen::Matrix<double, static_cast<int>(featureCount), 1>;
using Square = Eigen::Matrix<double, static_cast<int>(featureCount), static_cast<int>(featureCount)>;

// The fitted races' rows one under the other, and each row's share of its
// race's win (1, or 1/2 each for a dead heat).
struct FitData {
    Rows x;
    Eigen::VectorXd won;
    std::vector<Eigen::Index> starts{0};
};

FitData fitData(const std::vector<StatsRace>& races, OddsModel& model) {
    std::vector<FeatureRow> rows;
    std::vector<double> won;
    FitData data;
    for (const StatsRace& race : races) {
        const ResultsState results = resultsState(race);
        if (results == ResultsState::incomplete) ++model.incompleteRaces;
        if (results != ResultsState::complete) continue;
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

// The chances of one race's scores, steadied by the highest.
Eigen::VectorXd softmax(const Eigen::VectorXd& scores) {
    // Element by element: GCC 12 takes Eigen's packets here for uninitialised.
    const double top = scores.maxCoeff();
    Eigen::VectorXd e(scores.size());
    double sum = 0;
    for (Eigen::Index i = 0; i < scores.size(); ++i) sum += e(i) = std::exp(scores(i) - top);
    return e / sum;
}

// Each race's chances in place of its scores, steadied by its highest
// score; returns the log-likelihood of its winners.
double toChances(const FitData& data, Eigen::VectorXd& scores) {
    double total = 0;
    for (std::size_t r = 0; r + 1 < data.starts.size(); ++r) {
        auto s = scores.segment(data.starts[r], data.starts[r + 1] - data.starts[r]);
        const double top = s.maxCoeff();
        const double wonScore = data.won.segment(data.starts[r], s.size()).dot(s);
        s.array() = (s.array() - top).exp();
        const double sum = s.sum();
        total += wonScore - top - std::log(sum);
        s /= sum;
    }
    return total;
}

// The chances at b and the penalised log-likelihood there.
struct Point {
    Vector b;
    Eigen::VectorXd chances;
    double penalised = 0;
};

Point pointAt(const FitData& data, const Vector& b) {
    Point at{b, data.x * b, 0};
    at.penalised = toChances(data, at.chances) - 0.5 * ridgePenalty * b.squaredNorm();
    return at;
}

// The gradient and the negated Hessian of the penalised log-likelihood:
// X'(w - p) and X' diag(p) X less the sum over the races of m m', m the
// race's chance-weighted mean row.
void derivatives(const FitData& data, const Point& at, Vector& gradient, Square& information) {
    const Eigen::VectorXd& p = at.chances;
    gradient = data.x.transpose() * (data.won - p) - ridgePenalty * at.b;
    information = ridgePenalty * Square::Identity();
    for (std::size_t r = 0; r + 1 < data.starts.size(); ++r) {
        Vector mean = Vector::Zero();
        for (Eigen::Index i = data.starts[r]; i < data.starts[r + 1]; ++i) {
            const Vector row = data.x.row(i).transpose();
            mean += p(i) * row;
            information.noalias() += p(i) * row * row.transpose();
        }
        information.noalias() -= mean * mean.transpose();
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
    Point at = pointAt(data, Vector::Zero());
    Vector gradient;
    Square information;
    for (model.iterations = 0; model.iterations < maxIterations; ++model.iterations) {
        derivatives(data, at, gradient, information);
        const Vector step = information.ldlt().solve(gradient);
        // Twice what a full step would gain: near the top, where Newton's
        // method doubles its digits each step, the full step is taken
        // unchecked (a check would only weigh rounding), and it is the last.
        const bool last = gradient.dot(step) < 1e-8;
        double t = 1;
        Point next = pointAt(data, at.b + step);
        while (!last && next.penalised < at.penalised && t > 1e-6) {
            t /= 2;
            next = pointAt(data, at.b + t * step);
        }
        at = std::move(next);
        if (last) {
            ++model.iterations;
            break;
        }
    }
    derivatives(data, at, gradient, information);
    const Square covariance = information.ldlt().solve(Square::Identity());
    for (std::size_t c = 0; c < featureCount; ++c) {
        const auto i = static_cast<Eigen::Index>(c);
        model.coefficients[c] = at.b(i);
        model.standardErrors[c] = std::sqrt(std::max(0.0, covariance(i, i)));
    }
    model.logLikelihood = at.penalised + 0.5 * ridgePenalty * at.b.squaredNorm();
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
