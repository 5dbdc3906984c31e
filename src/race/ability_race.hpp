#pragma once
// The past race the Ability Time is computed from.
#include <cstdint>

#include "numbers/decimal.hpp"

namespace zeltran {

struct AbilityRace {
    std::int16_t distanceCode = 0;
    Decimal callTime;     // seconds and fifths
    Decimal callLengths;
    Decimal endTime;      // seconds and fifths
    Decimal endLengths;
    std::int16_t trackVariant = 0;
};

// A distance code above 6 on the race card means a route target.
enum class TargetKind { sprint, route };

}  // namespace zeltran
