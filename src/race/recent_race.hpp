#pragma once
// The horse's most recent race as typed. Times are held in seconds and
// fifths (72.3 is 72 and 3/5 seconds), lengths as the exact decimals typed.
#include <cstdint>
#include <string>

#include "numbers/decimal.hpp"

namespace zeltran {

// A point of call: the position, and the figure typed after it, which is
// the lead when the horse was in front and the lengths behind otherwise
// (the other one stays 0).
struct RaceCall {
    std::int16_t position = 0;
    Decimal lengths;
    Decimal lead;
};

struct RecentRace {
    std::int16_t distanceCode = 0;
    float furlongs = 0;
    Decimal firstCallTime;
    Decimal secondCallTime;
    Decimal finalTime;
    RaceCall firstCall;
    RaceCall secondCall;
    RaceCall stretch;
    RaceCall finish;
    std::int16_t trackVariant = 0;
};

// The times of the most recent race as typed, before the minutes came off.
struct RecentRaceTyped {
    Decimal firstCallTyped;
    Decimal secondCallTyped;
    Decimal finalTyped;
    // The answers' text: "22.20" keeps the digit its value drops.
    std::string firstCallText;
    std::string secondCallText;
    std::string finalText;
};

}  // namespace zeltran
