#pragma once
// The system's 16-bit integers and single-precision reals. Rounding to 16
// bits is done exactly: Decimal::roundToInt16 and floorToInt16 for typed
// values, the exact quotients of the performance class for the ratings.
#include <cstdint>

namespace zeltran {

// Whether a whole number is in the range of the system's 16-bit integers.
template <typename Whole>
constexpr bool fitsInt16(Whole value) {
    return value >= -32768 && value <= 32767;
}

// Unchecked 16-bit sum or difference: wraps like the system's integers.
std::int16_t wrap16(long long value);

// Store in single precision; ArithmeticFault when the value leaves the
// single range.
float toSingle(double value);

}  // namespace zeltran
