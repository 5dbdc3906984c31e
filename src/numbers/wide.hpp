#pragma once
// A two's-complement integer of 384 bits: wide enough for a 16-bit total
// times a single scaled to a common power of two, held exactly, which needs
// about 300 bits at the extremes of the single range.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace zeltran {

class Wide {
public:
    static constexpr int width = 64 * 6;

    static Wide of(long long value);

    Wide shiftedLeft(int bits) const;
    // A value that is not negative, shifted right.
    Wide shiftedRight(int bits) const;

    friend Wide operator+(const Wide& a, const Wide& b);
    friend Wide operator-(const Wide& a);
    friend Wide operator-(const Wide& a, const Wide& b);
    // Products modulo 2^width are the two's-complement products.
    friend Wide operator*(const Wide& a, long long k);

    bool fitsOneLimb() const;
    bool bit(int i) const;
    void setBit(int i);
    std::uint64_t lowLimb() const { return limbs_[0]; }

    bool isNegative() const { return (limbs_[size - 1] >> 63) != 0; }
    bool isZero() const;
    friend bool operator==(const Wide& a, const Wide& b) = default;
    friend bool operator<(const Wide& a, const Wide& b);
    friend bool operator<=(const Wide& a, const Wide& b);

private:
    static constexpr std::size_t size = 6;
    std::array<std::uint64_t, size> limbs_{};
};

// Quotient and remainder of two values that are not negative.
std::pair<Wide, Wide> divided(const Wide& numerator, const Wide& denominator);

// The decimal digits of a value that is not negative.
std::string digitsOf(Wide value);

// The largest q in [low, high] with q * denominator <= numerator, for a
// positive denominator (low when even low is too large): the floor of the
// quotient when it is known to lie in that window, found in a few
// multiplications where a long division takes hundreds of steps.
long long floorWithin(const Wide& numerator, const Wide& denominator, long long low, long long high);

}  // namespace zeltran
