#pragma once
// The Ability Time: the horse's time for 6 furlongs (sprint target) or the
// seconds of its mile time less 60 (route target), from one past race.
// Every step is exact on decimals; ArithmeticFault when a whole-length or
// whole-second rounding leaves 16 bits.
#include <cstdint>
#include <span>

#include "numbers/decimal.hpp"
#include "race/ability_race.hpp"
#include "race/ability_trace.hpp"

namespace zeltran {

struct GainBandRule;

// Lengths as whole lengths: nearest to lengths + 0.01 (2.5 gives 3).
std::int16_t wholeLengths(Decimal lengths);

// The band of ground gained from call to end point and its credit in whole
// lengths (at most 6), or the full charge, rounded, for ground lost.
struct GainCredit {
    GainBand band = GainBand::belowOne;
    std::int16_t credit = 0;
};
// `bands` as gainBands, from the smallest gain.
GainCredit gainCredit(Decimal lengthsGained, std::span<const GainBandRule> bands);
GainCredit gainCredit(Decimal lengthsGained);
// The credit alone.
std::int16_t gainBand(Decimal lengthsGained);

// Seconds added for a slow early pace, by the horse's own 4-furlong time.
Decimal paceAllowance(Decimal ownCallSeconds);

// Seconds added for the Track Variant 9..40; 0 for any other variant.
Decimal variantAllowance(std::int16_t trackVariant);

// Real seconds to seconds and fifths, as stored: a value a hair below a
// whole second goes up to it. Returned as the single nearest the result.
float roundAbilityTime(Decimal seconds);

struct AbilityTime {
    float time = 0;
    AbilityTrace trace;
};

// The stored Ability Time (seconds and fifths) as a single. Codes 6 or less
// count as sprint races and 7 or more as routes; codes without a table or
// an allowance take the time as it is.
// The trace keeps every value on the way, from the call's seconds to the
// rounding.
AbilityTime computeAbilityTime(const AbilityRace& race, TargetKind target);

}  // namespace zeltran
