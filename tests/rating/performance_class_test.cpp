#include "rating/performance_class.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/faults.hpp"
#include "race/horse_work.hpp"

namespace zeltran {
namespace {

// Totals in the order they are asked.
PerformanceAnswers answers(std::int16_t races, std::int16_t horses, std::int16_t secondCall, std::int16_t finish,
                           std::int16_t higher, std::int16_t lower) {
    return {races, horses, secondCall, finish, higher, lower};
}

const PerformanceAnswers example = answers(5, 45, 20, 18, 3, 1);
constexpr std::int16_t sprint = 3;
constexpr std::int16_t route = 7;

struct RatingCase {
    std::string name;
    PerformanceAnswers answers;
    std::int16_t distanceCode;
    float sprintFactor;
    float routeFactor;
    std::int16_t esi;
    std::int16_t fsi;
    float avgClass;
    std::int16_t pcr;
};

TEST(PerformanceClass, RatesByTheTable) {
    const std::vector<RatingCase> cases = {
        {"sprint at default factors", example, sprint, 100, 100, 62, 68, 0.4f, 125},
        {"route factor 110", example, route, 100, 110, 62, 68, 0.4f, 125},
        {"route factor 80", example, route, 100, 80, 62, 68, 0.4f, 126},
        {"a sprint ignores the route factor", example, sprint, 100, 80, 62, 68, 0.4f, 125},
        {"a route ignores the sprint factor", example, route, 80, 100, 62, 68, 0.4f, 125},
        {"code 0 is a sprint", example, 0, 80, 100, 62, 68, 0.4f, 126},
        {"code 15 is a route", example, 15, 100, 80, 62, 68, 0.4f, 126},
        {"code 6 is a sprint", example, 6, 80, 100, 62, 68, 0.4f, 126},
        // Factor 0 weighs the finish alone: 4500 / (2 x 18 - 2).
        {"factor 0", example, sprint, 0, 100, 62, 68, 0.4f, 132},
        // Weights 0.5 and 1.5: 4500 / (30 + 9 - 2).
        {"factor 300", example, sprint, 300, 100, 62, 68, 0.4f, 122},
        {"extreme small factor", example, sprint, 1e-30f, 100, 62, 68, 0.4f, 132},
        {"extreme large factor", example, sprint, 1e30f, 100, 62, 68, 0.4f, 118},
        {"AvgClass is not rounded", answers(4, 45, 20, 18, 1, 0), sprint, 100, 100, 61, 66, 0.25f, 122},
        {"negative AvgClass", answers(3, 45, 20, 18, 0, 2), sprint, 100, 100, 60, 64, -2.0f / 3.0f, 112},
        // 30000 - (-30000) wraps to -5536: 4500 / (20 + 18 + 5536) is 0.81;
        // unwrapped, 4500 / (38 - 60000) would give 0.
        {"net class points wrap", answers(5, 45, 20, 18, 30000, -30000), sprint, 100, 100, 62, 68, -1107.2f, 1},
    };
    for (const RatingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PerformanceClass r = computePerformanceClass(c.answers, c.distanceCode, c.sprintFactor, c.routeFactor);
        EXPECT_EQ(r.esi, c.esi);
        EXPECT_EQ(r.fsi, c.fsi);
        EXPECT_EQ(r.avgClass, c.avgClass);
        EXPECT_EQ(r.pcr, c.pcr);
    }
}

// Quotients that are exact halves round to even, even where a binary
// quotient lands just below or above the half.
TEST(PerformanceClass, ExactHalvesRoundToEven) {
    struct Case {
        std::string name;
        std::int16_t secondCallTotal;
        std::int16_t finishTotal;
        std::int16_t esi;
        std::int16_t fsi;
    };
    const std::vector<Case> cases = {
        {"23/40 is 57.5, binary gives 57.4999", 22, 18, 58, 68},
        {"62.5 and 67.5", 20, 18, 62, 68},
        {"-62.5 and -67.5", 70, 72, -62, -68},
        {"-32767.5 rounds into range", 13152, 18, -32768, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PerformanceClass r =
            computePerformanceClass(answers(5, 45, c.secondCallTotal, c.finishTotal, 0, 0), sprint, 100, 100);
        EXPECT_EQ(r.esi, c.esi);
        EXPECT_EQ(r.fsi, c.fsi);
    }
}

TEST(PerformanceClass, JustBelowSixteenBitsRoundsIntoRange) {
    // 100 x -30802 / 94 is -32768.09.
    EXPECT_EQ(computePerformanceClass(answers(5, 99, 30901, 18, 0, 0), sprint, 100, 100).esi, -32768);
}

TEST(PerformanceClass, PcrIsTheExactQuotient) {
    // 2300 / 40 is 57.5 exactly, which binary division puts at 57.4999.
    const PerformanceAnswers a = answers(5, 23, 1, 20, 0, 0);
    EXPECT_EQ(computePerformanceClass(a, sprint, 0, 100).pcr, 58);
    // A tiny second-call weight lifts the denominator just above 40.
    EXPECT_EQ(computePerformanceClass(a, sprint, 1e-30f, 100).pcr, 57);
}

TEST(PerformanceClass, FaultsOnZeroDivisorsAndOverflow) {
    struct Case {
        std::string name;
        PerformanceAnswers answers;
        float sprintFactor;
    };
    const std::vector<Case> cases = {
        {"field horses equal races used", answers(5, 5, 2, 2, 0, 0), 100},
        {"PCR denominator 0", answers(5, 45, 20, 18, 38, 0), 100},
        {"ESI of 40000", answers(5, 6, -394, 3, 0, 0), 100},
        {"ESI of 32767.5 rounds out of range", answers(5, 45, -13062, 18, 0, 0), 100},
        {"FSI out of range", answers(5, 6, 3, -394, 0, 0), 100},
        {"PCR out of range", answers(5, 400, 0, 1, 0, 0), 100},
        {"factor -100", example, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(computePerformanceClass(c.answers, sprint, c.sprintFactor, 100), ArithmeticFault);
    }
    // The route factor of -100 is not used for a sprint.
    EXPECT_NO_THROW(computePerformanceClass(example, sprint, 100, -100));
}

// The trace holds the PCR's denominator and quotient exactly as the rounding
// met them, cut after four decimals: a weight of 2e-32 keeps the
// denominator above 34, however little, where a double would hold 34.
TEST(PerformanceClass, TraceHoldsTheExactDenominatorAndQuotient) {
    struct Case {
        std::string name;
        PerformanceAnswers answers;
        float sprintFactor;
        FourDecimals denominator;
        std::optional<long long> wholeDenominator;
        FourDecimals quotient;
    };
    const std::vector<Case> cases = {
        {"whole weights", example, 100, {false, "36", 0, true}, 36, {false, "125", 0, true}},
        {"a whole denominator from factor 0",
         answers(10, 9, 7, 18, 10, 0),
         0,
         {false, "26", 0, true},
         26,
         {false, "34", 6153, false}},
        {"a weight too small for a double to add",
         example,
         1e-30f,
         {false, "34", 0, false},
         std::nullopt,
         {false, "132", 3529, false}},
        {"a negative denominator",
         answers(5, 45, 20, 18, 40, 0),
         100,
         {true, "2", 0, true},
         -2,
         {true, "2250", 0, true}},
        {"no field horses", answers(5, 0, 20, 18, 3, 1), 100, {false, "36", 0, true}, 36, {false, "0", 0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PerformanceTrace t = computePerformanceClass(c.answers, sprint, c.sprintFactor, 100).trace;
        const auto same = [](const FourDecimals& a, const FourDecimals& b) {
            EXPECT_EQ(a.negative, b.negative);
            EXPECT_EQ(a.whole, b.whole);
            EXPECT_EQ(a.decimals, b.decimals);
            EXPECT_EQ(a.endsThere, b.endsThere);
        };
        same(t.denominator, c.denominator);
        EXPECT_EQ(t.wholeDenominator, c.wholeDenominator);
        same(t.quotient, c.quotient);
    }
}

// The edges of the exact arithmetic: the largest and smallest totals, halves
// either way, negative quotients, and factors whose weights need a common
// scale far past 64 bits (1e-30, 3e38, 1e-36), with the scales on either
// side of 2^60. Every figure here was worked out apart from the program,
// with exact rational arithmetic on the weights the singles hold.
TEST(PerformanceClass, EdgesOfTheExactArithmetic) {
    struct Case {
        std::string name;
        PerformanceAnswers answers;
        float sprintFactor;
        std::int16_t esi;
        std::int16_t fsi;
        std::int16_t pcr;
        FourDecimals denominator;
        std::optional<long long> wholeDenominator;
        FourDecimals quotient;
    };
    const std::vector<Case> cases = {
        // clang-format off
        {"largest totals", answers(3, 32767, 32767, 32767, 0, 0), 100, 0, 0, 50, {false, "65534", 0, true}, 65534, {false, "50", 0, true}},
        {"largest totals, scale 2^60", answers(3, 32767, 32767, 32767, 0, 0), 1e-9f, 0, 0, 50, {false, "65534", 0, false}, std::nullopt, {false, "49", 9999, false}},
        {"largest totals, scale 2^61", answers(3, 32767, 32767, 32767, 0, 0), 1e-10f, 0, 0, 50, {false, "65534", 0, false}, std::nullopt, {false, "49", 9999, false}},
        {"largest totals, factor 1e-30", answers(3, 32767, 32767, 32767, 0, 0), 1e-30f, 0, 0, 50, {false, "65534", 0, false}, std::nullopt, {false, "49", 9999, false}},
        {"largest totals, factor 3e38", answers(3, 32767, 32767, 32767, 0, 0), 3e38f, 0, 0, 50, {false, "65534", 0, false}, std::nullopt, {false, "49", 9999, false}},
        {"smallest totals", answers(5, -32768, -32768, -32768, 0, 0), 100, 0, 0, 50, {true, "65536", 0, true}, -65536, {false, "50", 0, true}},
        {"smallest totals, factor 80", answers(5, -32768, -32768, -32768, 0, 0), 80, 0, 0, 50, {true, "65535", 9960, false}, std::nullopt, {false, "50", 0, false}},
        {"smallest totals, scale 2^60", answers(5, -32768, -32768, -32768, 0, 0), 1e-9f, 0, 0, 50, {true, "65536", 0, false}, std::nullopt, {false, "49", 9999, false}},
        {"smallest totals, factor 1e-30", answers(5, -32768, -32768, -32768, 0, 0), 1e-30f, 0, 0, 50, {true, "65536", 0, false}, std::nullopt, {false, "49", 9999, false}},
        {"smallest totals, factor 3e38", answers(5, -32768, -32768, -32768, 0, 0), 3e38f, 0, 0, 50, {true, "65536", 0, false}, std::nullopt, {false, "49", 9999, false}},
        {"12.5 goes to 12", answers(3, 1, 1, 4, 0, 0), 0, 0, 150, 12, {false, "8", 0, true}, 8, {false, "12", 5000, true}},
        {"13.5 goes to 14", answers(5, 27, 5, 100, 0, 0), 0, 100, -332, 14, {false, "200", 0, true}, 200, {false, "13", 5000, true}},
        {"-12.5 goes to -12", answers(3, 1, 1, -4, 0, 0), 0, 0, -250, -12, {true, "8", 0, true}, -8, {true, "12", 5000, true}},
        {"-13.5 goes to -14", answers(5, 27, 5, -100, 0, 0), 0, 100, 577, -14, {true, "200", 0, true}, -200, {true, "13", 5000, true}},
        {"a negative quotient, factor 80", answers(5, 27, 5, -100, 0, 0), 80, 100, 577, -25, {true, "106", 6666, false}, std::nullopt, {true, "25", 3125, false}},
        {"a denominator just below 10, factor 3e38", answers(5, 27, 5, -100, 0, 0), 3e38f, 100, 577, 270, {false, "9", 9999, false}, std::nullopt, {false, "270", 0, false}},
        {"widest net class points", answers(5, 45, 20, 18, 32767, -32768), 100, 62, 68, 115, {false, "39", 0, true}, 39, {false, "115", 3846, false}},
        {"widest net class points the other way", answers(5, 45, 20, 18, -32768, 32767), 100, 62, 68, 122, {false, "37", 0, true}, 37, {false, "121", 6216, false}},
        {"a weight as small as a single holds, factor 1e-36", answers(5, 45, 20, 18, 3, 1), 1e-36f, 62, 68, 132, {false, "34", 0, false}, std::nullopt, {false, "132", 3529, false}},
        // clang-format on
    };
    const auto same = [](const FourDecimals& a, const FourDecimals& b) {
        EXPECT_EQ(a.negative, b.negative);
        EXPECT_EQ(a.whole, b.whole);
        EXPECT_EQ(a.decimals, b.decimals);
        EXPECT_EQ(a.endsThere, b.endsThere);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PerformanceClass r = computePerformanceClass(c.answers, sprint, c.sprintFactor, 100);
        EXPECT_EQ(r.esi, c.esi);
        EXPECT_EQ(r.fsi, c.fsi);
        EXPECT_EQ(r.pcr, c.pcr);
        same(r.trace.denominator, c.denominator);
        EXPECT_EQ(r.trace.wholeDenominator, c.wholeDenominator);
        same(r.trace.quotient, c.quotient);
    }
}

}  // namespace
}  // namespace zeltran
