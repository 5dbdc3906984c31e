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

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Rows gathered for one product: X' diag(p) X as Y'Y, Y the rows times the
// root of their chances, and the sets' mean rows likewise, a block at a time.
constexpr Eigen::Index batchRows = 2048;

Pass evaluate(const LogitRows& rows, std::span<const std::size_t> sets, std::vector<double> b, double ridge) {
    const std::size_t k = rows.features();
    const auto width = static_cast<Eigen::Index>(k);
    Pass pass{std::move(b), 0, std::vector<double>(k, 0.0), {}};
    Matrix information = Matrix::Zero(width, width);
    Matrix weighted(batchRows, width);
    Matrix means(batchRows, width);
    Eigen::Index filled = 0;
    Eigen::Index meansFilled = 0;
    const auto flush = [&] {
        information.selfadjointView<Eigen::Lower>().rankUpdate(weighted.topRows(filled).transpose());
        information.selfadjointView<Eigen::Lower>().rankUpdate(means.topRows(meansFilled).transpose(), -1.0);
        filled = 0;
        meansFilled = 0;
    };
    std::vector<double> scores;
    std::vector<double> x;
    double total = 0;
    for (const std::size_t set : sets) {
        const std::size_t n = rows.setRows(set);
        if (filled + static_cast<Eigen::Index>(n) > weighted.rows() || meansFilled == batchRows) flush();
        // A set of more rows than a block has a block of its own.
        if (static_cast<Eigen::Index>(n) > weighted.rows()) weighted.resize(static_cast<Eigen::Index>(n), width);
        rows.setValues(set, x);
        scores.assign(n, 0.0);
        double top = -HUGE_VAL;
        double chosenScore = 0;
        const int chosen = rows.chosenCount(set);
        const double share = chosen > 0 ? 1.0 / chosen : 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            double s = 0;
            for (std::size_t c = 0; c < k; ++c) s += x[i * k + c] * pass.b[c];
            scores[i] = s;
            top = std::max(top, s);
            if (rows.chosen(set, i)) chosenScore += share * s;
        }
        double sum = 0;
        for (double& s : scores) sum += s = std::exp(s - top);
        total += chosenScore - top - std::log(sum);
        double* mean = &means(meansFilled++, 0);
        std::fill(mean, mean + k, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double p = scores[i] / sum;
            const double root = std::sqrt(p);
            const double residual = (rows.chosen(set, i) ? share : 0.0) - p;
            double* y = &weighted(filled++, 0);
            for (std::size_t c = 0; c < k; ++c) {
                const double v = x[i * k + c];
                pass.gradient[c] += residual * v;
                mean[c] += p * v;
                y[c] = root * v;
            }
        }
    }
    flush();
    double squares = 0;
    for (std::size_t c = 0; c < k; ++c) {
        squares += pass.b[c] * pass.b[c];
        pass.gradient[c] -= ridge * pass.b[c];
    }
    Matrix full = information.selfadjointView<Eigen::Lower>();
    full.diagonal().array() += ridge;
    pass.information.assign(full.data(), full.data() + k * k);
    pass.penalised = total - 0.5 * ridge * squares;
    return pass;
}

Matrix informationOf(const Pass& pass, std::size_t k) {
    const auto n = static_cast<Eigen::Index>(k);
    return Eigen::Map<const Matrix>(pass.information.data(), n, n);
}

}  // namespace

LogitRows::LogitRows(std::size_t features, std::size_t dense) : features_(features), dense_(dense) {
    if (dense > features || features - dense > 16) throw std::invalid_argument("more flags than a row keeps");
}

void LogitRows::addSet(std::span<const double> x, std::span<const std::uint8_t> chosen,
                       std::span<const std::uint8_t> mark) {
    const std::size_t n = chosen.size();
    if (x.size() != n * features_ || mark.size() != n) throw std::invalid_argument("a set's rows do not agree");
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = dense_; c < features_; ++c) {
            const double v = x[i * features_ + c];
            if (v != 0 && v != 1) throw std::invalid_argument("a flag neither 0 nor 1");
        }
    }
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < n) {
        Block block;
        block.capacity = std::max(blockRows, n);
        block.x.reserve(block.capacity * dense_);
        block.bits.reserve(block.capacity);
        block.flags.reserve(block.capacity);
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    Set set;
    set.block = static_cast<std::uint32_t>(blocks_.size() - 1);
    set.first = static_cast<std::uint32_t>(block.used);
    set.rows = static_cast<std::uint32_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = 0; c < dense_; ++c) block.x.push_back(static_cast<float>(x[i * features_ + c]));
        unsigned bits = 0;
        for (std::size_t c = dense_; c < features_; ++c) {
            if (x[i * features_ + c] != 0) bits |= 1U << (c - dense_);
        }
        block.bits.push_back(static_cast<std::uint16_t>(bits));
        block.flags.push_back(static_cast<std::uint8_t>((chosen[i] != 0 ? chosenBit : 0) | (mark[i] << 1)));
        set.chosen += chosen[i] != 0 ? 1U : 0U;
    }
    block.used += n;
    rows_ += n;
    sets_.push_back(set);
}

void LogitRows::setValues(std::size_t set, std::vector<double>& out) const {
    const Set& s = sets_[set];
    const Block& block = blocks_[s.block];
    out.resize(std::size_t{s.rows} * features_);
    for (std::size_t i = 0; i < s.rows; ++i) {
        const std::size_t at = s.first + i;
        double* row = &out[i * features_];
        for (std::size_t c = 0; c < dense_; ++c) row[c] = static_cast<double>(block.x[at * dense_ + c]);
        const unsigned bits = block.bits[at];
        for (std::size_t c = dense_; c < features_; ++c) row[c] = (bits >> (c - dense_)) & 1U;
    }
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
    std::vector<double> x;
    rows.setValues(set, x);
    std::vector<double> chances(n, 0.0);
    double top = -HUGE_VAL;
    for (std::size_t i = 0; i < n; ++i) {
        double s = 0;
        for (std::size_t c = 0; c < k; ++c) s += coefficients[c] * x[i * k + c];
        chances[i] = s;
        top = std::max(top, s);
    }
    double sum = 0;
    for (double& c : chances) sum += c = std::exp(c - top);
    for (double& c : chances) c /= sum;
    return chances;
}

}  // namespace zeltran
