#pragma once
// The race-time notation. A time is typed as minsec.fifths (1:12 3/5 is
// 112.3) and held as seconds and fifths (72.3); the digit after the point
// counts fifths of a second, so only these conversions turn it into seconds.
#include <optional>

#include "numbers/decimal.hpp"

namespace zeltran {

// Both are the exact decimal of the typed single.
using MinSecFifths = Decimal;
using SecFifths = Decimal;

// Takes off the minutes for 1 and 2 minutes only: 200 or more loses 80,
// 100 or more loses 40, anything less is already seconds.
SecFifths toSecFifths(MinSecFifths typed);

// w + 2(s - w), w the whole seconds; ArithmeticFault when w leaves 16 bits.
Decimal secFifthsToSeconds(SecFifths time);

// w + (x - w) / 2, w the whole seconds.
SecFifths secondsToSecFifths(Decimal seconds);

// The time as whole fifths of a second (60.2 is 302, 60.7 is 307) when it
// is a whole number of fifths and its whole seconds fit in 16 bits.
std::optional<int> wholeFifths(SecFifths time);

}  // namespace zeltran
