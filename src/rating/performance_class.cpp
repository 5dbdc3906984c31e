#include "rating/performance_class.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "numbers/faults.hpp"
#include "numbers/values.hpp"
#include "numbers/wide.hpp"
#include "race/distances.hpp"
#include "race/horse_work.hpp"

namespace zeltran {
namespace {

// The magnitudes of the narrow arithmetic below (a GCC and Clang extension).
__extension__ typedef unsigned __int128 DoubleLimb;

// round(numerator / denominator) to a 16-bit integer, halves to even.
std::int16_t roundQuotient(Wide numerator, Wide denominator) {
    if (denominator.isZero()) throw ArithmeticFault("Division by zero");
    if (denominator.isNegative()) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Outside this window the quotient cannot round into 16 bits.
    const long long low = -32769;
    const long long high = 32768;
    if (numerator < denominator * low || denominator * (high + 1) <= numerator) throw ArithmeticFault("Overflow");
    long long q = floorWithin(numerator, denominator, low, high);
    const Wide twiceRest = (numerator - denominator * q) * 2;
    if (denominator < twiceRest || (twiceRest == denominator && q % 2 != 0)) ++q;
    if (!fitsInt16(q)) throw ArithmeticFault("Overflow");
    return static_cast<std::int16_t>(q);
}

// value / 2^scale, exactly, cut after four decimals.
FourDecimals fourDecimalsOver(Wide value, int scale) {
    FourDecimals cut;
    cut.negative = value.isNegative();
    if (cut.negative) value = -value;
    const Wide whole = value.shiftedRight(scale);
    const Wide rest = (value - whole.shiftedLeft(scale)) * 10000;
    const Wide decimals = rest.shiftedRight(scale);
    cut.whole = digitsOf(whole);
    cut.decimals = static_cast<int>(decimals.lowLimb());
    cut.endsThere = rest == decimals.shiftedLeft(scale);
    return cut;
}

// numerator / denominator, exactly, cut after four decimals, given the
// quotient rounded to a whole number.
FourDecimals fourDecimalsOf(Wide numerator, Wide denominator, std::int16_t rounded) {
    FourDecimals cut;
    cut.negative = !numerator.isZero() && numerator.isNegative() != denominator.isNegative();
    if (numerator.isNegative()) numerator = -numerator;
    if (denominator.isNegative()) denominator = -denominator;
    // The largest q with q * denominator <= numerator * 10^4, near the rounded quotient.
    const Wide scaled = numerator * 10000;
    const long long nearest = rounded < 0 ? -static_cast<long long>(rounded) : rounded;
    const long long cutQuotient =
        floorWithin(scaled, denominator, nearest > 0 ? (nearest - 1) * 10000 : 0, (nearest + 1) * 10000);
    cut.whole = std::to_string(cutQuotient / 10000);
    cut.decimals = static_cast<int>(cutQuotient % 10000);
    cut.endsThere = denominator * cutQuotient == scaled;
    return cut;
}

// The value when it is whole and below 10^15 in size.
std::optional<long long> wholeBelowE15(const FourDecimals& value) {
    if (!value.endsThere || value.decimals != 0 || value.whole.size() > 15) return std::nullopt;
    const long long magnitude = std::stoll(value.whole);
    if (magnitude >= 1'000'000'000'000'000LL) return std::nullopt;
    return value.negative ? -magnitude : magnitude;
}

// A single as mantissa x 2^exponent, both whole, the mantissa odd or zero.
struct Dyadic {
    long long mantissa = 0;
    int exponent = 0;
};

Dyadic dyadicOf(float value) {
    int exponent = 0;
    const float fraction = std::frexp(value, &exponent);
    Dyadic d{static_cast<long long>(std::ldexp(fraction, 24)), exponent - 24};
    if (d.mantissa == 0) return Dyadic{};
    while (d.mantissa % 2 == 0) {
        d.mantissa /= 2;
        ++d.exponent;
    }
    return d;
}

// The same exact arithmetic in one signed 128-bit integer, for the values
// ordinary factors give: every term then stays far below 2^127, and one
// hardware division replaces the wide searches.
__extension__ typedef __int128 Narrow;
constexpr int narrowShiftLimit = 60;

Narrow narrowShifted(Narrow value, int bits) { return value * (Narrow{1} << bits); }
DoubleLimb magnitudeOf(Narrow value) {
    return value < 0 ? DoubleLimb{0} - static_cast<DoubleLimb>(value) : static_cast<DoubleLimb>(value);
}

std::int16_t roundQuotient(Narrow numerator, Narrow denominator) {
    if (denominator == 0) throw ArithmeticFault("Division by zero");
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Narrow q = numerator / denominator;
    Narrow rest = numerator % denominator;
    if (rest < 0) {
        --q;
        rest += denominator;
    }
    const Narrow twiceRest = rest * 2;
    if (denominator < twiceRest || (twiceRest == denominator && q % 2 != 0)) ++q;
    if (q < -32768 || q > 32767) throw ArithmeticFault("Overflow");
    return static_cast<std::int16_t>(q);
}

std::string digitsOf(DoubleLimb value) {
    if (value >> 64 == 0) return std::to_string(static_cast<std::uint64_t>(value));
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

FourDecimals fourDecimalsOver(Narrow value, int scale) {
    FourDecimals cut;
    cut.negative = value < 0;
    const DoubleLimb magnitude = magnitudeOf(value);
    const DoubleLimb whole = magnitude >> scale;
    const DoubleLimb rest = (magnitude - (whole << scale)) * 10000;
    const DoubleLimb decimals = rest >> scale;
    cut.whole = digitsOf(whole);
    cut.decimals = static_cast<int>(decimals);
    cut.endsThere = rest == decimals << scale;
    return cut;
}

FourDecimals fourDecimalsOf(Narrow numerator, Narrow denominator) {
    FourDecimals cut;
    cut.negative = numerator != 0 && (numerator < 0) != (denominator < 0);
    const DoubleLimb scaled = magnitudeOf(numerator) * 10000;
    const DoubleLimb divisor = magnitudeOf(denominator);
    const DoubleLimb q = scaled / divisor;
    cut.whole = digitsOf(q / 10000);
    cut.decimals = static_cast<int>(q % 10000);
    cut.endsThere = scaled % divisor == 0;
    return cut;
}

std::int16_t positionIndex(std::int16_t total, std::int16_t fieldHorses, std::int16_t beatenDivisor) {
    const std::int16_t difference = wrap16(fieldHorses - total);
    return roundQuotient(Narrow{difference} * 100, Narrow{beatenDivisor});
}

// fieldHorses / (secondCallTotal * secondCallWeight + (finishTotal * finishWeight - netClassPoints)) * 100,
// all held as whole numbers over the common power of two 2^scale. The trace
// gets the denominator and the quotient the rounding met.
std::int16_t pcrOf(const PerformanceAnswers& a, std::int16_t netClassPoints, float secondCallWeight, float finishWeight,
                   PerformanceTrace& trace) {
    const Dyadic second = dyadicOf(secondCallWeight);
    const Dyadic finish = dyadicOf(finishWeight);
    int scale = 0;
    if (-second.exponent > scale) scale = -second.exponent;
    if (-finish.exponent > scale) scale = -finish.exponent;
    const int secondShift = second.exponent + scale;
    const int finishShift = finish.exponent + scale;
    if (scale <= narrowShiftLimit && secondShift <= narrowShiftLimit && finishShift <= narrowShiftLimit) {
        const Narrow denominator = narrowShifted(Narrow{a.secondCallTotal} * second.mantissa, secondShift) +
                                   (narrowShifted(Narrow{a.finishTotal} * finish.mantissa, finishShift) -
                                    narrowShifted(Narrow{netClassPoints}, scale));
        const Narrow numerator = narrowShifted(Narrow{a.fieldHorses} * 100, scale);
        trace.denominator = fourDecimalsOver(denominator, scale);
        trace.wholeDenominator = wholeBelowE15(trace.denominator);
        const std::int16_t pcr = roundQuotient(numerator, denominator);
        trace.quotient = fourDecimalsOf(numerator, denominator);
        return pcr;
    }
    const Wide denominator = (Wide::of(a.secondCallTotal) * second.mantissa).shiftedLeft(second.exponent + scale) +
                             ((Wide::of(a.finishTotal) * finish.mantissa).shiftedLeft(finish.exponent + scale) -
                              Wide::of(netClassPoints).shiftedLeft(scale));
    const Wide numerator = (Wide::of(a.fieldHorses) * 100).shiftedLeft(scale);
    trace.denominator = fourDecimalsOver(denominator, scale);
    trace.wholeDenominator = wholeBelowE15(trace.denominator);
    const std::int16_t pcr = roundQuotient(numerator, denominator);
    trace.quotient = fourDecimalsOf(numerator, denominator, pcr);
    return pcr;
}

}  // namespace

PerformanceClass computePerformanceClass(const PerformanceAnswers& answers, std::int16_t distanceCode,
                                         float sprintFactor, float routeFactor) {
    PerformanceClass result;
    const std::int16_t netClassPoints = wrap16(answers.higherClassPoints - answers.lowerClassPoints);
    const std::int16_t beatenDivisor = wrap16(answers.fieldHorses - answers.racesUsed);

    result.esi = positionIndex(answers.secondCallTotal, answers.fieldHorses, beatenDivisor);
    result.fsi = positionIndex(answers.finishTotal, answers.fieldHorses, beatenDivisor);

    if (answers.racesUsed == 0) throw ArithmeticFault("Division by zero");
    result.avgClass = toSingle(static_cast<double>(netClassPoints) / answers.racesUsed);

    // Any code that is not below 7 is a route.
    const float factor = isSprint(distanceCode) ? sprintFactor : routeFactor;
    const float callWeight = toSingle(static_cast<double>(factor) / 100.0);
    const double finishSum = static_cast<double>(callWeight) + 1.0;
    if (finishSum == 0.0) throw ArithmeticFault("Division by zero");
    const float finishWeight = toSingle(2.0 / finishSum);
    const float secondCallWeight = toSingle(static_cast<double>(finishWeight) * callWeight);

    PerformanceTrace& t = result.trace;
    t.netClassPoints = netClassPoints;
    t.beatenDivisor = beatenDivisor;
    t.esiDifference = wrap16(answers.fieldHorses - answers.secondCallTotal);
    t.fsiDifference = wrap16(answers.fieldHorses - answers.finishTotal);
    t.routeFactor = !isSprint(distanceCode);
    t.factor = factor;
    t.callWeight = callWeight;
    t.finishWeight = finishWeight;
    t.secondCallWeight = secondCallWeight;
    result.pcr = pcrOf(answers, netClassPoints, secondCallWeight, finishWeight, t);
    return result;
}

}  // namespace zeltran
