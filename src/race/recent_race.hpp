#pragma once
// The horse's most recent race as typed. Times are held in seconds and
// fifths (72.3 is 72 and 3/5 seconds), lengths as the exact decimals typed.
#include <cstdint>

#include "console/decimal.hpp"

namespace zeltran {

struct RecentRace {
    std::int16_t distanceCode = 0;
    float furlongs = 0;
    Decimal firstCallTime;
    Decimal secondCallTime;
    Decimal finalTime;
    std::int16_t firstCallPosition = 0;
    Decimal firstCallLengths;
    Decimal firstCallLead;
    std::int16_t secondCallPosition = 0;
    Decimal secondCallLengths;
    Decimal secondCallLead;
    std::int16_t stretchPosition = 0;
    Decimal stretchLengths;
    Decimal stretchLead;
    std::int16_t finishPosition = 0;
    Decimal finishLengths;
    Decimal finishLead;
    std::int16_t trackVariant = 0;
};

}  // namespace zeltran
