#pragma once
// The data that carry a past race's end time to the standard distance:
// look-up tables from 5, 5 1/2, 6 1/2 and 7 furlongs to 6 furlongs, and the
// seconds a route longer than a mile runs past the mile.
#include <cstdint>
#include <optional>
#include <span>

#include "numbers/decimal.hpp"

namespace zeltran {

// One row of a look-up table, both sides as whole fifths of a second.
struct TimeRow {
    std::int16_t keyFifths;
    std::int16_t valueFifths;
};

// The table for a distance code (2, 3, 5, 6); empty for every other code.
std::span<const TimeRow> sixFurlongTable(std::int16_t distanceCode);

// The 6-furlong time (seconds and fifths) of the row whose key is the end
// time of that code; nothing without one, or for a code with no table.
// Keys match on whole fifths, so a time that is not whole fifths never does.
std::optional<Decimal> sixFurlongValue(std::int16_t distanceCode, Decimal endTime);

// The seconds between a mile and the route of the code (8 to 13); 0 else.
Decimal routeAllowance(std::int16_t distanceCode);

// A route's final time in real seconds less its allowance: a mile time.
Decimal mileEquivalent(std::int16_t distanceCode, Decimal seconds);

}  // namespace zeltran
