#include "numbers/wide.hpp"

#include <algorithm>

namespace zeltran {
namespace {

// Two limbs' worth, for the carries (a GCC and Clang extension).
__extension__ typedef unsigned __int128 DoubleLimb;

}  // namespace

Wide Wide::of(long long value) {
    Wide w;
    const auto fill = value < 0 ? ~std::uint64_t{0} : std::uint64_t{0};
    w.limbs_.fill(fill);
    w.limbs_[0] = static_cast<std::uint64_t>(value);
    return w;
}

Wide Wide::shiftedLeft(int bits) const {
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

Wide Wide::shiftedRight(int bits) const {
    Wide w = Wide::of(0);
    const auto whole = static_cast<std::size_t>(bits / 64);
    const int part = bits % 64;
    for (std::size_t i = 0; i + whole < size; ++i) {
        std::uint64_t v = limbs_[i + whole] >> part;
        if (part != 0 && i + whole + 1 < size) v |= limbs_[i + whole + 1] << (64 - part);
        w.limbs_[i] = v;
    }
    return w;
}

Wide operator+(const Wide& a, const Wide& b) {
    Wide w;
    unsigned carry = 0;
    for (std::size_t i = 0; i < Wide::size; ++i) {
        const DoubleLimb sum = static_cast<DoubleLimb>(a.limbs_[i]) + b.limbs_[i] + carry;
        w.limbs_[i] = static_cast<std::uint64_t>(sum);
        carry = static_cast<unsigned>(sum >> 64);
    }
    return w;
}

Wide operator-(const Wide& a) {
    Wide w;
    for (std::size_t i = 0; i < Wide::size; ++i) w.limbs_[i] = ~a.limbs_[i];
    return w + Wide::of(1);
}

Wide operator-(const Wide& a, const Wide& b) { return a + (-b); }

Wide operator*(const Wide& a, long long k) {
    if (k < 0) return -(a * -k);
    Wide w;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < Wide::size; ++i) {
        const DoubleLimb p = static_cast<DoubleLimb>(a.limbs_[i]) * static_cast<std::uint64_t>(k) + carry;
        w.limbs_[i] = static_cast<std::uint64_t>(p);
        carry = static_cast<std::uint64_t>(p >> 64);
    }
    return w;
}

bool Wide::fitsOneLimb() const {
    for (std::size_t i = 1; i < size; ++i)
        if (limbs_[i] != 0) return false;
    return true;
}

bool Wide::bit(int i) const { return (limbs_[static_cast<std::size_t>(i / 64)] >> (i % 64) & 1) != 0; }

void Wide::setBit(int i) { limbs_[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64); }

bool Wide::isZero() const {
    for (std::uint64_t limb : limbs_)
        if (limb != 0) return false;
    return true;
}

bool operator<(const Wide& a, const Wide& b) { return (a - b).isNegative(); }

bool operator<=(const Wide& a, const Wide& b) { return !(b < a); }

std::pair<Wide, Wide> divided(const Wide& numerator, const Wide& denominator) {
    Wide q = Wide::of(0);
    Wide rest = Wide::of(0);
    for (int i = Wide::width - 2; i >= 0; --i) {
        rest = rest.shiftedLeft(1);
        if (numerator.bit(i)) rest = rest + Wide::of(1);
        if (denominator <= rest) {
            rest = rest - denominator;
            q.setBit(i);
        }
    }
    return {q, rest};
}

std::string digitsOf(Wide value) {
    if (value.fitsOneLimb()) return std::to_string(value.lowLimb());
    std::string digits;
    do {
        auto [q, rest] = divided(value, Wide::of(10));
        digits += static_cast<char>('0' + rest.lowLimb());
        value = q;
    } while (!value.isZero());
    std::reverse(digits.begin(), digits.end());
    return digits;
}

long long floorWithin(const Wide& numerator, const Wide& denominator, long long low, long long high) {
    while (low < high) {
        const long long mid = low + (high - low + 1) / 2;
        if (denominator * mid <= numerator)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

}  // namespace zeltran
