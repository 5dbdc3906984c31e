#pragma once
// The past race the Ability Time is computed from.
#include <cstdint>
#include <string>

#include "numbers/decimal.hpp"

namespace zeltran {

struct AbilityRace {
    std::int16_t distanceCode = 0;
    Decimal callTime;  // seconds and fifths
    Decimal callLengths;
    Decimal endTime;  // seconds and fifths
    Decimal endLengths;
    std::int16_t trackVariant = 0;
};

// One point of the other race as typed (the call or the end point).
struct TypedPoint {
    Decimal time;
    std::string timeText;  // the time's answer as typed
    Decimal position;
    Decimal lengths;
};

// How the dialogue came to the race: which one, and the other race's
// answers when it was the race accepted.
struct AbilityChoice {
    bool fromRecent = false;       // the race accepted was the most recent one
    bool otherRaceChosen = false;  // the other-race path was taken at some time
    bool otherKind = false;        // the most recent race, of the other kind
    TypedPoint typedCall;
    TypedPoint typedEnd;
};

// The Track Variants the Ability Time takes; any other is a bizarre track.
constexpr std::int16_t lowestUsableVariant = 9;
constexpr std::int16_t highestUsableVariant = 40;

// A distance code above 6 on the race card means a route target.
enum class TargetKind { sprint, route };

}  // namespace zeltran
