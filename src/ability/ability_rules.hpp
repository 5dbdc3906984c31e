#pragma once
// The rules of the Ability Time as data: the calculation applies them and
// an explanation words them from the same entries.
#include <array>
#include <cstddef>
#include <cstdint>

#include "numbers/decimal.hpp"
#include "race/ability_trace.hpp"

namespace zeltran {

// Lengths gained from `from` up to the next band's `from` earn `credit`
// whole lengths; the last band has no end. Ground lost has a band of its
// own, before these.
struct GainBandRule {
    GainBand band;
    Decimal from;
    std::int16_t credit;
};
constexpr std::array<GainBandRule, 7> gainBands = {{
    {GainBand::belowOne, Decimal(), 0},
    {GainBand::oneToTwo, Decimal::fromInt(1), 1},
    {GainBand::twoToThree, Decimal::fromInt(2), 2},
    {GainBand::threeToFive, Decimal::fromInt(3), 3},
    {GainBand::toSixAndAHalf, Decimal::fromInt(5), 4},
    {GainBand::toSevenAndAHalf, Decimal::fromTenPower(65, 1), 5},
    {GainBand::more, Decimal::fromTenPower(75, 1), 6},
}};
constexpr bool inBandOrder(const std::array<GainBandRule, 7>& bands) {
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (static_cast<std::size_t>(bands[i].band) != i + 1 || (i > 0 && bands[i - 1].from >= bands[i].from))
            return false;
    return true;
}
static_assert(inBandOrder(gainBands));

// Lengths count as whole lengths by the nearest whole number to lengths
// plus this (2.5 gives 3); ground lost is charged by the nearest to the
// loss less this.
constexpr Decimal lengthNudge = Decimal::fromTenPower(1, 2);

// One length is one fifth of a second.
constexpr Decimal secondsPerLength = Decimal::fromTenPower(2, 1);

// Fifths of this or more go up to the next second.
constexpr Decimal fifthsCarry = Decimal::fromTenPower(45, 2);

// A route target's Ability Time is its mile time less these seconds.
constexpr Decimal mileTimeLess = Decimal::fromInt(60);

}  // namespace zeltran
