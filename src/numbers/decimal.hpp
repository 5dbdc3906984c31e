#pragma once
// Exact decimals for typed times and lengths. A typed real is held in single
// precision; its shortest round-trip decimal ("2.3", never 2.2999999523) is
// what the user meant, so band limits and table keys are met exactly.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeltran {

class Decimal {
public:
    // A count of 10^-12 units. Magnitudes beyond 10^24 (absurd for any
    // time or length) are held at that limit, keeping their sign. __int128
    // is a GCC and Clang extension, said so to -Wpedantic.
    __extension__ typedef __int128 Units;
    static constexpr int fractionDigits = 12;
    static constexpr Units one = static_cast<Units>(1'000'000'000'000LL);

    constexpr Decimal() = default;

    static constexpr Decimal fromInt(long long whole) { return fromUnits(static_cast<Units>(whole) * one); }
    // numerator / 10^digits, for constants such as 0.01 = fromTenPower(1, 2);
    // digits beyond fractionDigits give zero.
    static constexpr Decimal fromTenPower(long long numerator, int digits) {
        Units scale = one;
        for (int i = 0; i < digits; ++i) scale /= 10;
        return fromUnits(static_cast<Units>(numerator) * scale);
    }
    static constexpr Decimal fromUnits(Units units) { return Decimal(clamp(units)); }

    // The shortest decimal that reads back as the same single.
    static Decimal ofSingle(float value);
    // A whole decimal literal such as "-12.75" or "1e-3"; for tests and
    // constants. Throws NotADecimal (numbers/faults.hpp) for anything else.
    static Decimal parse(std::string_view text);

    constexpr Units units() const { return units_; }

    friend constexpr Decimal operator+(Decimal a, Decimal b) { return fromUnits(a.units_ + b.units_); }
    friend constexpr Decimal operator-(Decimal a, Decimal b) { return fromUnits(a.units_ - b.units_); }
    friend constexpr Decimal operator-(Decimal a) { return fromUnits(-a.units_); }
    friend constexpr Decimal operator*(Decimal a, long long k) {
        Units product = 0;
        if (__builtin_mul_overflow(a.units_, static_cast<Units>(k), &product))
            return fromUnits((a.units_ < 0) != (k < 0) ? -limit : limit);
        return fromUnits(product);
    }
    friend constexpr Decimal operator*(long long k, Decimal a) { return a * k; }
    friend constexpr bool operator==(Decimal a, Decimal b) = default;
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) { return a.units_ <=> b.units_; }

    // Half of the value, rounded half to even in the last unit.
    Decimal half() const;

    // The largest whole number not above the value, exactly.
    Decimal floor() const;
    // The same as an integer, held at the long long range.
    long long floorWhole() const;
    bool isWhole() const { return units_ % one == 0; }

    // Nearest whole number, halves to even; ArithmeticFault outside 16 bits.
    std::int16_t roundToInt16() const;
    // Largest whole number not above; ArithmeticFault outside 16 bits.
    std::int16_t floorToInt16() const;

    // Nearest single; ArithmeticFault when out of the single range.
    float toSingle() const;
    // Plain decimal text without trailing zeros: "72.3", "-0.25", "8".
    std::string toString() const;

private:
    static constexpr Units limit =
        one * static_cast<Units>(1'000'000'000'000LL) * static_cast<Units>(1'000'000'000'000LL);
    constexpr explicit Decimal(Units units) : units_(units) {}
    static constexpr Units clamp(Units u) { return u > limit ? limit : (u < -limit ? -limit : u); }
    Units units_ = 0;
};

}  // namespace zeltran
