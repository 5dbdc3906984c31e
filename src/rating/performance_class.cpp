#include "rating/performance_class.hpp"

#include <array>
#include <cmath>

#include "numbers/faults.hpp"
#include "numbers/values.hpp"
#include "race/records.hpp"
#include "race/working.hpp"

namespace zeltran {
namespace {

// Two limbs' worth, for the carries (a GCC and Clang extension).
__extension__ typedef unsigned __int128 DoubleLimb;

// A two's-complement integer wide enough for the PCR held exactly: a 16-bit
// total times a single scaled to a common power of two needs about 300 bits
// at the extremes of the single range.
class Wide {
public:
    static Wide of(long long value) {
        Wide w;
        const auto fill = value < 0 ? ~std::uint64_t{0} : std::uint64_t{0};
        w.limbs_.fill(fill);
        w.limbs_[0] = static_cast<std::uint64_t>(value);
        return w;
    }

    Wide shiftedLeft(int bits) const {
        Wide w = Wide::of(0);
        const int whole = bits / 64;
        const int part = bits % 64;
        for (int i = size - 1; i >= whole; --i) {
            std::uint64_t v = limbs_[static_cast<std::size_t>(i - whole)] << part;
            if (part != 0 && i - whole - 1 >= 0) v |= limbs_[static_cast<std::size_t>(i - whole - 1)] >> (64 - part);
            w.limbs_[static_cast<std::size_t>(i)] = v;
        }
        return w;
    }

    friend Wide operator+(const Wide& a, const Wide& b) {
        Wide w;
        unsigned carry = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const DoubleLimb sum = static_cast<DoubleLimb>(a.limbs_[i]) + b.limbs_[i] + carry;
            w.limbs_[i] = static_cast<std::uint64_t>(sum);
            carry = static_cast<unsigned>(sum >> 64);
        }
        return w;
    }
    friend Wide operator-(const Wide& a) {
        Wide w;
        for (std::size_t i = 0; i < size; ++i) w.limbs_[i] = ~a.limbs_[i];
        return w + Wide::of(1);
    }
    friend Wide operator-(const Wide& a, const Wide& b) { return a + (-b); }

    // Products modulo 2^bits are the two's-complement products.
    friend Wide operator*(const Wide& a, long long k) {
        if (k < 0) return -(a * -k);
        Wide w;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const DoubleLimb p = static_cast<DoubleLimb>(a.limbs_[i]) * static_cast<std::uint64_t>(k) + carry;
            w.limbs_[i] = static_cast<std::uint64_t>(p);
            carry = static_cast<std::uint64_t>(p >> 64);
        }
        return w;
    }

    bool isNegative() const { return (limbs_[size - 1] >> 63) != 0; }
    bool isZero() const {
        for (std::uint64_t limb : limbs_)
            if (limb != 0) return false;
        return true;
    }
    friend bool operator==(const Wide& a, const Wide& b) = default;
    friend bool operator<(const Wide& a, const Wide& b) { return (a - b).isNegative(); }
    friend bool operator<=(const Wide& a, const Wide& b) { return !(b < a); }

private:
    static constexpr std::size_t size = 6;
    std::array<std::uint64_t, size> limbs_{};
};

// round(numerator / denominator) to a 16-bit integer, halves to even.
std::int16_t roundQuotient(Wide numerator, Wide denominator) {
    if (denominator.isZero()) throw ArithmeticFault("Division by zero");
    if (denominator.isNegative()) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Outside this window the quotient cannot round into 16 bits.
    long long low = -32769;
    long long high = 32768;
    if (numerator < denominator * low || denominator * (high + 1) <= numerator) throw ArithmeticFault("Overflow");
    // The floor of the quotient: the largest q with q * denominator <= numerator.
    while (low < high) {
        const long long mid = low + (high - low + 1) / 2;
        if (denominator * mid <= numerator)
            low = mid;
        else
            high = mid - 1;
    }
    long long q = low;
    const Wide twiceRest = (numerator - denominator * q) * 2;
    if (denominator < twiceRest || (twiceRest == denominator && q % 2 != 0)) ++q;
    if (!fitsInt16(q)) throw ArithmeticFault("Overflow");
    return static_cast<std::int16_t>(q);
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

std::int16_t positionIndex(std::int16_t total, std::int16_t fieldHorses, std::int16_t beatenDivisor) {
    const std::int16_t difference = wrap16(fieldHorses - total);
    return roundQuotient(Wide::of(difference) * 100, Wide::of(beatenDivisor));
}

// fieldHorses / (secondCallTotal * secondCallWeight + (finishTotal * finishWeight - netClassPoints)) * 100,
// all held as whole numbers over the common power of two 2^scale.
std::int16_t pcrOf(const PerformanceAnswers& a, std::int16_t netClassPoints, float secondCallWeight,
                   float finishWeight) {
    const Dyadic second = dyadicOf(secondCallWeight);
    const Dyadic finish = dyadicOf(finishWeight);
    int scale = 0;
    if (-second.exponent > scale) scale = -second.exponent;
    if (-finish.exponent > scale) scale = -finish.exponent;
    const Wide denominator = (Wide::of(a.secondCallTotal) * second.mantissa).shiftedLeft(second.exponent + scale) +
                             ((Wide::of(a.finishTotal) * finish.mantissa).shiftedLeft(finish.exponent + scale) -
                              Wide::of(netClassPoints).shiftedLeft(scale));
    const Wide numerator = (Wide::of(a.fieldHorses) * 100).shiftedLeft(scale);
    return roundQuotient(numerator, denominator);
}

}  // namespace

PerformanceClass computePerformanceClass(const PerformanceAnswers& answers, std::int16_t distanceCode,
                                         float sprintFactor, float routeFactor, PerformanceWorking* working) {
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

    if (working) {
        working->netClassPoints = netClassPoints;
        working->beatenDivisor = beatenDivisor;
        working->esiDifference = wrap16(answers.fieldHorses - answers.secondCallTotal);
        working->fsiDifference = wrap16(answers.fieldHorses - answers.finishTotal);
        working->routeFactor = !isSprint(distanceCode);
        working->factor = factor;
        working->callWeight = callWeight;
        working->finishWeight = finishWeight;
        working->secondCallWeight = secondCallWeight;
        // Exact in a double: 16-bit totals times singles of like scale.
        working->pcrDenominator = static_cast<double>(answers.secondCallTotal) * secondCallWeight +
                                  (static_cast<double>(answers.finishTotal) * finishWeight - netClassPoints);
        if (working->pcrDenominator != 0)
            working->pcrQuotient = static_cast<double>(answers.fieldHorses) * 100.0 / working->pcrDenominator;
    }
    result.pcr = pcrOf(answers, netClassPoints, secondCallWeight, finishWeight);
    return result;
}

}  // namespace zeltran
