#pragma once
// ESI, FSI, AvgClass and PCR from the totals typed for one horse.
#include <cstdint>

#include "race/performance_trace.hpp"

namespace zeltran {

struct PerformanceAnswers;

struct PerformanceClass {
    std::int16_t esi = 0;
    std::int16_t fsi = 0;
    float avgClass = 0;
    std::int16_t pcr = 0;
    PerformanceTrace trace;
};

// Fewer races than this give no rating at all; fewer than fullRatingRaces
// give a rating in brackets.
constexpr std::int16_t minimumRatingRaces = 3;
constexpr std::int16_t fullRatingRaces = 5;

// The four ratings of one horse. distanceCode is the race card's: below 7
// weighs the calls by sprintFactor, above 6 by routeFactor (the settings).
// Call it only when answers.racesUsed >= minimumRatingRaces; below that the
// ratings stay 0 and this is not called.
//
// The quotients are exact: the rounded results (halves to even) are those
// of the true quotients of the 16-bit totals and the single-precision
// weights, so 57.5 gives 58 and 62.5 gives 62 without binary noise.
// Throws ArithmeticFault on a zero divisor (fieldHorses == racesUsed, a PCR
// denominator of 0, a factor of -100) or a result outside 16 bits.
// The trace keeps the terms on the way there.
PerformanceClass computePerformanceClass(const PerformanceAnswers& answers, std::int16_t distanceCode,
                                         float sprintFactor, float routeFactor);

}  // namespace zeltran
