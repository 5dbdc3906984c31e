#pragma once
// How the Performance Class Rating was reached: the terms on the way, and
// the PCR's denominator and quotient as the exact rounding met them.
#include <cstdint>
#include <optional>
#include <string>

namespace zeltran {

// An exact value cut (not rounded) after four decimals: its sign, its whole
// part as digits, the four decimals, and whether nothing follows them.
struct FourDecimals {
    bool negative = false;
    std::string whole = "0";
    int decimals = 0;  // ten-thousandths, 0..9999
    bool endsThere = true;
};

struct PerformanceTrace {
    bool routeFactor = false;  // the route factor weighed the calls, not the sprint factor
    float factor = 0;
    std::int16_t netClassPoints = 0;
    std::int16_t beatenDivisor = 0;
    // fieldHorses less each position total, in 16-bit arithmetic.
    std::int16_t esiDifference = 0;
    std::int16_t fsiDifference = 0;
    float callWeight = 0;
    float finishWeight = 0;
    float secondCallWeight = 0;
    // The PCR's denominator, also as a whole number when it is one below
    // 10^15 in size, and its quotient times 100.
    FourDecimals denominator;
    std::optional<long long> wholeDenominator;
    FourDecimals quotient;
};

}  // namespace zeltran
