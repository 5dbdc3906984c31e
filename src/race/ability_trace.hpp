#pragma once
// How the Ability Time was reached: every value on the way, from the
// call's seconds to the rounding.
#include <cstdint>
#include <optional>

#include "numbers/decimal.hpp"

namespace zeltran {

// The bands of lengths gained from call to end point, each with its credit
// in whole lengths; ground lost is charged in full instead.
enum class GainBand { groundLost, belowOne, oneToTwo, twoToThree, threeToFive, toSixAndAHalf, toSevenAndAHalf, more };

// Real seconds to seconds and fifths.
struct AbilityRounding {
    Decimal wholeSeconds;  // w
    Decimal fifthsPart;    // f before the carry
    bool carried = false;  // f was at the carry limit or more: up to the next second
};

struct AbilityTrace {
    Decimal callSeconds;                // Tc
    std::int16_t callWholeLengths = 0;  // kc
    Decimal ownCall;
    std::optional<Decimal> tableValue;  // the six-furlong table's value, when a key matched
    bool tableLookedUp = false;         // a sprint race: its table was searched
    Decimal endTimeSeconds;             // the end time in seconds, before a route's allowance
    Decimal routeAllowance;             // taken off a route's time for a route target
    Decimal endSeconds;                 // Te
    Decimal fraction;                   // S
    Decimal lengthsGained;              // G
    GainBand gainBand = GainBand::belowOne;
    std::int16_t gainCredit = 0;       // b
    Decimal adjustedFraction;          // A
    std::int16_t endWholeLengths = 0;  // ke, a sprint for a route target
    Decimal ownEnd;
    Decimal paceAllowance;     // P
    Decimal raw;               // R before the variant
    Decimal variantAllowance;  // V
    Decimal withVariant;       // R + V
    AbilityRounding rounding;
};

}  // namespace zeltran
