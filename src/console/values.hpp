#pragma once
// The system's 16-bit integers and single-precision reals, and the only
// ways values move between them.
#include <cstdint>

namespace zeltran {

// Unchecked 16-bit sum or difference: wraps like the system's integers.
std::int16_t wrap16(long long value);

// Nearest integer, halves to even; ArithmeticFault outside -32768..32767
// (and for NaN).
std::int16_t roundToInt16(double value);

// The largest whole number not above value, as a 16-bit integer;
// ArithmeticFault outside the range.
std::int16_t floorToInt16(double value);

// Store in single precision; ArithmeticFault when the value leaves the
// single range.
float toSingle(double value);

}  // namespace zeltran
