#include "stats/logit_fit.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace zeltran {
namespace {

// Rows of a block: 65,536 rows of 12 features are 3 MB.
constexpr std::size_t blockRows = std::size_t{1} << 16;
constexpr int maxIterations = 50;

// The penalised log-likelihood at b with its gradient and its negated
// Hessian, all in one pass over the rows. The negated Hessian is
// X' diag(p) X less, over the sets, m m' (m the set's chance-weighted mean
// row), plus the ridge.
struct Pass {
    std::vector<double> b;
    double penalised = 0;
    std::vector<double> gradient;
    std::vector<double> information;  // k by k
};

Pass evaluate(const LogitRows& rows, std::span<const std::size_t> sets, std::vector<double> b, double ridge) {
    const std::size_t k = rows.features();
    Pass pass{std::move(b), 0, std::vector<double>(k, 0.0), std::vector<double>(k * k, 0.0)};
    std::vector<double> scores;
    std::vector<double> row(k);
    std::vector<double> mean(k);
    double total = 0;
    for (const std::size_t set : sets) {
        const std::size_t n = rows.setRows(set);
        const float* x = rows.x(set);
        scores.assign(n, 0.0);
        double top = -HUGE_VAL;
        double chosenScore = 0;
        const int chosen = rows.chosenCount(set);
        const double share = chosen > 0 ? 1.0 / chosen : 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            double s = 0;
            for (std::size_t c = 0; c < k; ++c) s += static_cast<double>(x[i * k + c]) * pass.b[c];
            scores[i] = s;
            top = std::max(top, s);
            if (rows.chosen(set, i)) chosenScore += share * s;
        }
        double sum = 0;
        for (double& s : scores) sum += s = std::exp(s - top);
        total += chosenScore - top - std::log(sum);
        std::fill(mean.begin(), mean.end(), 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double p = scores[i] / sum;
            const double residual = (rows.chosen(set, i) ? share : 0.0) - p;
            for (std::size_t c = 0; c < k; ++c) row[c] = static_cast<double>(x[i * k + c]);
            for (std::size_t c = 0; c < k; ++c) {
                if (row[c] == 0) continue;  // the flags are mostly 0
                pass.gradient[c] += residual * row[c];
                mean[c] += p * row[c];
                const double pc = p * row[c];
                double* h = &pass.information[c * k];
                for (std::size_t d = 0; d <= c; ++d) h[d] += pc * row[d];
            }
        }
        for (std::size_t c = 0; c < k; ++c) {
            double* h = &pass.information[c * k];
            for (std::size_t d = 0; d <= c; ++d) h[d] -= mean[c] * mean[d];
        }
    }
    double squares = 0;
    for (std::size_t c = 0; c < k; ++c) {
        squares += pass.b[c] * pass.b[c];
        pass.gradient[c] -= ridge * pass.b[c];
        pass.information[c * k + c] += ridge;
        for (std::size_t d = 0; d < c; ++d) pass.information[d * k + c] = pass.information[c * k + d];
    }
    pass.penalised = total - 0.5 * ridge * squares;
    return pass;
}

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

Matrix informationOf(const Pass& pass, std::size_t k) {
    const auto n = static_cast<Eigen::Index>(k);
    return Eigen::Map<const Matrix>(pass.information.data(), n, n);
}

}  // namespace

void LogitRows::addSet(std::span<const double> x, std::span<const std::uint8_t> chosen,
                       std::span<const std::uint8_t> mark) {
    const std::size_t n = chosen.size();
    if (x.size() != n * features_ || mark.size() != n) throw std::invalid_argument("a set's rows do not agree");
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < n) {
        Block block;
        block.capacity = std::max(blockRows, n);
        block.x.reserve(block.capacity * features_);
        block.flags.reserve(block.capacity);
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    Set set;
    set.block = static_cast<std::uint32_t>(blocks_.size() - 1);
    set.first = static_cast<std::uint32_t>(block.used);
    set.rows = static_cast<std::uint32_t>(n);
    for (const double v : x) block.x.push_back(static_cast<float>(v));
    for (std::size_t i = 0; i < n; ++i) {
        block.flags.push_back(static_cast<std::uint8_t>((chosen[i] != 0 ? chosenBit : 0) | (mark[i] << 1)));
        set.chosen += chosen[i] != 0 ? 1U : 0U;
    }
    block.used += n;
    rows_ += n;
    sets_.push_back(set);
}

const float* LogitRows::x(std::size_t set) const {
    const Set& s = sets_[set];
    return blocks_[s.block].x.data() + std::size_t{s.first} * features_;
}

const std::uint8_t* LogitRows::flags(std::size_t set) const {
    const Set& s = sets_[set];
    return blocks_[s.block].flags.data() + s.first;
}

LogitFit fitLogit(const LogitRows& rows, std::span<const std::size_t> sets, std::span<const double> start,
                  double ridge) {
    const std::size_t k = rows.features();
    if (start.size() != k) throw std::invalid_argument("a start of another size than the rows");
    LogitFit fit;
    Pass at = evaluate(rows, sets, std::vector<double>(start.begin(), start.end()), ridge);
    // A start so far out that its likelihood overflows tells nothing of the way.
    if (!std::isfinite(at.penalised)) at = evaluate(rows, sets, std::vector<double>(k, 0.0), ridge);
    const auto n = static_cast<Eigen::Index>(k);
    for (fit.iterations = 0; fit.iterations < maxIterations; ++fit.iterations) {
        const Eigen::Map<const Eigen::VectorXd> gradient(at.gradient.data(), n);
        const Eigen::VectorXd step = informationOf(at, k).ldlt().solve(gradient);
        // Twice what a full step would gain: near the top, where Newton's
        // method doubles its digits each step, the full step is taken
        // unchecked (a check would only weigh rounding), and it is the last.
        const bool last = gradient.dot(step) < 1e-8;
        const auto moved = [&](double t) {
            std::vector<double> b = at.b;
            for (std::size_t c = 0; c < k; ++c) b[c] += t * step(static_cast<Eigen::Index>(c));
            return b;
        };
        double t = 1;
        Pass next = evaluate(rows, sets, moved(t), ridge);
        while (!last && next.penalised < at.penalised && t > 1e-6) {
            t /= 2;
            next = evaluate(rows, sets, moved(t), ridge);
        }
        at = std::move(next);
        if (last) {
            ++fit.iterations;
            break;
        }
    }
    const Matrix covariance = informationOf(at, k).ldlt().solve(Matrix::Identity(n, n));
    fit.covariance.assign(covariance.data(), covariance.data() + k * k);
    double squares = 0;
    for (const double v : at.b) squares += v * v;
    fit.logLikelihood = at.penalised + 0.5 * ridge * squares;
    fit.coefficients = std::move(at.b);
    return fit;
}

LogitFit fitLogit(const LogitRows& rows, std::span<const double> start, double ridge) {
    std::vector<std::size_t> every(rows.sets());
    std::iota(every.begin(), every.end(), std::size_t{0});
    return fitLogit(rows, every, start, ridge);
}

std::vector<double> setChances(const LogitRows& rows, std::size_t set, std::span<const double> coefficients) {
    const std::size_t k = rows.features();
    const std::size_t n = rows.setRows(set);
    const float* x = rows.x(set);
    std::vector<double> chances(n, 0.0);
    double top = -HUGE_VAL;
    for (std::size_t i = 0; i < n; ++i) {
        double s = 0;
        for (std::size_t c = 0; c < k; ++c) s += coefficients[c] * static_cast<double>(x[i * k + c]);
        chances[i] = s;
        top = std::max(top, s);
    }
    double sum = 0;
    for (double& c : chances) sum += c = std::exp(c - top);
    for (double& c : chances) c /= sum;
    return chances;
}

}  // namespace zeltran
