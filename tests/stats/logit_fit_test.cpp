#include "stats/logit_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zeltran {
namespace {

// Sets of three rows, two features and a flag, across the end of a block
// of rows and beside one set bigger than a block: every value, flag,
// choice and mark comes back where it was put.
TEST(LogitRows, SetsAcrossBlocksReadBackAsAdded) {
    LogitRows rows(3, 2);
    const auto valueOf = [](std::size_t set, std::size_t row, std::size_t c) {
        if (c == 2) return static_cast<double>((set + row) % 2);
        return static_cast<double>((set * 7 + row * 3 + c) % 1000) / 4;
    };
    const auto add = [&](std::size_t set, std::size_t n) {
        std::vector<double> x;
        std::vector<std::uint8_t> chosen;
        std::vector<std::uint8_t> marks;
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < 3; ++c) x.push_back(valueOf(set, r, c));
            chosen.push_back(r == set % n ? 1 : 0);
            marks.push_back(static_cast<std::uint8_t>(r % 128));
        }
        rows.addSet(x, chosen, marks);
    };
    constexpr std::size_t sets = 30000;  // 90,000 rows
    constexpr std::size_t big = 70000;
    for (std::size_t s = 0; s < sets; ++s) add(s, s == 20000 ? big : 3);
    ASSERT_EQ(rows.sets(), sets);
    EXPECT_EQ(rows.rows(), (sets - 1) * 3 + big);
    std::vector<double> x;
    for (std::size_t s = 0; s < sets; ++s) {
        const std::size_t n = s == 20000 ? big : 3;
        ASSERT_EQ(rows.setRows(s), n);
        EXPECT_EQ(rows.chosenCount(s), 1);
        rows.setValues(s, x);
        ASSERT_EQ(x.size(), n * 3);
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(x[r * 3 + c], valueOf(s, r, c)) << s << " " << r << " " << c;
            ASSERT_EQ(rows.chosen(s, r), r == s % n) << s << " " << r;
            ASSERT_EQ(rows.mark(s, r), r % 128) << s << " " << r;
        }
    }
}

TEST(LogitRows, ASetWhoseRowsDisagreeOrAFlagNeitherZeroNorOneIsRefused) {
    LogitRows rows(2, 1);
    const std::vector<std::uint8_t> two = {1, 0};
    EXPECT_THROW(rows.addSet(std::vector<double>{1, 2, 3}, two, two), std::invalid_argument);
    EXPECT_THROW(rows.addSet(std::vector<double>{0.5, 1, 0.5, 0.5}, two, two), std::invalid_argument);
    EXPECT_EQ(rows.sets(), 0u);
    EXPECT_THROW(LogitRows(20, 3), std::invalid_argument);
}

// One feature, two rows a set, the first chosen in `wins` of `sets`: the
// top is where wins - sets * s(b) = ridge * b, s the logistic function, the
// same from any start, the covariance the inverse of sets * s(1 - s) + ridge;
// the subset fits only its sets.
TEST(LogitFit, OneFeatureMeetsItsEquationFromAnyStart) {
    LogitRows rows(1);
    constexpr int sets = 200;
    constexpr int wins = 150;
    const std::vector<std::uint8_t> marks = {0, 0};
    for (int s = 0; s < sets; ++s) {
        const std::vector<std::uint8_t> chosen = {s < wins ? std::uint8_t{1} : std::uint8_t{0},
                                                  s < wins ? std::uint8_t{0} : std::uint8_t{1}};
        rows.addSet(std::vector<double>{1, 0}, chosen, marks);
    }
    constexpr double ridge = 0.5;
    for (const double start : {0.0, 1.0, -20.0, 40.0, 1e6, -1e200}) {
        SCOPED_TRACE(start);
        const LogitFit fit = fitLogit(rows, std::vector<double>{start}, ridge);
        const double b = fit.coefficients[0];
        const double s = 1 / (1 + std::exp(-b));
        EXPECT_NEAR(wins - sets * s, ridge * b, 1e-9);
        EXPECT_NEAR(fit.covariance[0], 1 / (sets * s * (1 - s) + ridge), 1e-12);
        EXPECT_NEAR(fit.logLikelihood, wins * std::log(s) + (sets - wins) * std::log(1 - s), 1e-9);
    }
    // The first 100 sets alone: every one chosen the first row.
    std::vector<std::size_t> first(100);
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = i;
    const double b = fitLogit(rows, first, std::vector<double>{0}, ridge).coefficients[0];
    EXPECT_NEAR(100 - 100 / (1 + std::exp(-b)), ridge * b, 1e-9);
    EXPECT_THROW(fitLogit(rows, std::vector<double>{0, 0}, ridge), std::invalid_argument);
}

TEST(LogitFit, ChancesOfASetAddUpToOne) {
    LogitRows rows(2);
    const std::vector<std::uint8_t> none = {0, 0, 0};
    rows.addSet(std::vector<double>{0, 0, 1, 0, 0, 1}, std::vector<std::uint8_t>{1, 0, 0}, none);
    const std::vector<double> p = setChances(rows, 0, std::vector<double>{std::log(2.0), std::log(3.0)});
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], 1.0 / 6, 1e-15);
    EXPECT_NEAR(p[1], 2.0 / 6, 1e-15);
    EXPECT_NEAR(p[2], 3.0 / 6, 1e-15);
}

}  // namespace
}  // namespace zeltran
