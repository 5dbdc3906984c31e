#pragma once
// Checks on the typed figures of one horse: each finds an answer that is
// probably a slip and says why, in a note. A note never changes a figure.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decimal.hpp"

namespace zeltran {

using Notes = std::vector<std::string>;

// Faster than this or slower than the next, a time is far outside what the
// distance to that point allows. The conversion tables run from 11.5 (5
// furlongs in 57 2/5 seconds) to 12.9 a furlong (7 furlongs in 1:30), and a
// route's furlongs past the mile count 13.2 seconds each.
constexpr int fastestTenthsPerFurlong = 100;
constexpr int slowestTenthsPerFurlong = 140;

// Fields have at most 20 starters; a horse more than 40 lengths back at a
// call is much farther behind than horses run. At the finish a tailed-off
// horse, eased or beaten off, can trail by scores of lengths; 100 lengths
// are more than a furlong, 20 seconds at a fifth a length.
constexpr int largestField = 20;
constexpr int mostLengthsBehind = 40;
constexpr int mostLengthsBehindAtFinish = 100;

// A layoff over a year.
constexpr int longestLikelyLayoff = 365;

// An Ability Time race this many furlongs or more from the standard
// distance: the six-furlong tables reach one furlong either side.
constexpr int farFromTargetFurlongs = 2;

// A time as typed in minsec.fifths, with the distance to the point it was
// taken at when that is known.
struct TypedTime {
    std::string_view question;
    Decimal typed;
    std::optional<Decimal> furlongs;
    std::string_view distance;  // the furlongs as a reader says them: "5 1/2 furlongs"
    // The answer as it was typed, when known: "22.20" has a second digit
    // after the point that its value has lost.
    std::string_view text = {};
};

// A point of call as typed: its position and lengths questions.
struct TypedCall {
    std::string_view positionQuestion;
    Decimal position;
    std::string_view lengthsQuestion;
    Decimal lengths;
    bool finish = false;  // the end of the race, where a tailed-off horse may trail far
};

// The fifths digit, a second decimal, and the pace over the distance.
void checkTime(const TypedTime& time, Notes& notes);

// Times of successive points of one race, in order: each must come after
// the one before it, compared as held (after the minutes come off).
void checkTimeOrder(const std::vector<TypedTime>& times, Notes& notes);

// Position and lengths within a field. `leaderLengthsDropped` says that a
// figure typed for position 1 is counted as 0 (the other race's questions),
// so a figure there looks like the leader's margin typed by mistake.
void checkCall(const TypedCall& call, bool leaderLengthsDropped, Notes& notes);

// The position totals of the Performance Class Rating against the field.
void checkPositionTotals(std::int16_t fieldHorses, std::int16_t secondCallTotal, std::int16_t finishTotal,
                         Notes& notes);

void checkLayoff(std::string_view lastRaceDate, std::int16_t layoffDays, Notes& notes);

// The furlongs of the Ability Time race against the target's 6 or 8.
void checkAbilityRaceLength(std::string_view raceLength, Decimal furlongs, Decimal targetFurlongs, Notes& notes);

}  // namespace zeltran
