#pragma once
// A conditional logit over compact rows: each choice set (a race) has its
// rows of features (a horse each) and its chosen rows (the winners), the
// chance of row i exp(b.x_i) / sum of exp(b.x_j) over its set. Fitted by
// Newton's method with a small ridge, from any start: a refit after a few
// new sets starts from the last fit and needs a step or two.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zeltran {

// Floats are enough for features standardised within their set, and a bit
// for a flag of 0 or 1; the fit adds them up in doubles. The rows are kept
// in blocks allocated once, so that a library that grows never has its
// rows copied to a larger block: memory is the rows and little more.
class LogitRows {
public:
    // The first `dense` features take any value, the others (16 at most)
    // are flags of 0 or 1.
    LogitRows(std::size_t features, std::size_t dense);
    explicit LogitRows(std::size_t features) : LogitRows(features, features) {}

    std::size_t features() const { return features_; }
    std::size_t sets() const { return sets_.size(); }
    std::size_t rows() const { return rows_; }

    // One set: `x` its rows one after the other (features() values each),
    // `chosen` 1 for each row chosen (a choice shared among them), else 0;
    // `mark` a value of the caller's below 128 for each row. Throws
    // std::invalid_argument for sizes that do not agree or a flag that is
    // neither 0 nor 1.
    void addSet(std::span<const double> x, std::span<const std::uint8_t> chosen, std::span<const std::uint8_t> mark);

    std::size_t setRows(std::size_t set) const { return sets_[set].rows; }
    int chosenCount(std::size_t set) const { return static_cast<int>(sets_[set].chosen); }
    // The set's rows, features() values each, into `out`.
    void setValues(std::size_t set, std::vector<double>& out) const;
    bool chosen(std::size_t set, std::size_t row) const { return (flags(set)[row] & chosenBit) != 0; }
    std::uint8_t mark(std::size_t set, std::size_t row) const {
        return static_cast<std::uint8_t>(flags(set)[row] >> 1);
    }

private:
    static constexpr std::uint8_t chosenBit = 1;
    struct Block {
        std::vector<float> x;             // the dense features
        std::vector<std::uint16_t> bits;  // the flags
        std::vector<std::uint8_t> flags;
        std::size_t capacity = 0;  // rows
        std::size_t used = 0;
    };
    struct Set {
        std::uint32_t block = 0;
        std::uint32_t first = 0;  // its first row within the block
        std::uint32_t rows = 0;
        std::uint32_t chosen = 0;
    };
    const std::uint8_t* flags(std::size_t set) const;

    std::size_t features_;
    std::size_t dense_;
    std::size_t rows_ = 0;
    std::vector<Block> blocks_;
    std::vector<Set> sets_;
};

struct LogitFit {
    std::vector<double> coefficients;
    // The inverse of the penalised log-likelihood's negated Hessian at the
    // fit, features() by features(), row by row.
    std::vector<double> covariance;
    double logLikelihood = 0;  // without the ridge
    int iterations = 0;        // Newton steps taken
};

// Over the sets given (indices, each once), from `start` (features()
// values): the penalised log-likelihood less half `ridge` times the
// squared coefficients. It is concave, so Newton's method with step halving
// reaches the same top from any start; the last step is taken once the
// step would gain less than 1e-8.
LogitFit fitLogit(const LogitRows& rows, std::span<const std::size_t> sets, std::span<const double> start,
                  double ridge);

// Over every set.
LogitFit fitLogit(const LogitRows& rows, std::span<const double> start, double ridge);

// The chances of a set's rows under `coefficients`, adding up to 1.
std::vector<double> setChances(const LogitRows& rows, std::size_t set, std::span<const double> coefficients);

}  // namespace zeltran
