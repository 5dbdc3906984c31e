#include "numbers/decimal.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "numbers/faults.hpp"
#include "numbers/values.hpp"

namespace zeltran {
namespace {

using Units = Decimal::Units;

// Divide rounding half to even.
Units divideHalfEven(Units n, Units d) {
    Units q = n / d;
    Units r = n % d;
    if (r < 0) r = -r;
    const Units twice = 2 * r;
    const Units ad = d < 0 ? -d : d;
    const bool negative = (n < 0) != (d < 0);
    if (twice > ad || (twice == ad && (q % 2 != 0))) q += negative ? -1 : 1;
    return q;
}

Units floorDiv(Units n, Units d) {
    Units q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}

}  // namespace

Decimal Decimal::parse(std::string_view text) {
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    Units digits = 0;
    int exponent = 0;  // value = digits * 10^exponent
    bool seenPoint = false;
    bool any = false;
    int significant = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        any = true;
        if (significant < 30) {
            digits = digits * 10 + (c - '0');
            if (digits != 0) ++significant;
            if (seenPoint) --exponent;
        } else if (!seenPoint) {
            ++exponent;  // digits past what 128 bits hold only scale the value
        }
    }
    if (!any) throw NotADecimal("not a decimal");
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && text[j] == '+') {
            ++j;
            if (j < text.size() && text[j] == '-') throw NotADecimal("bad exponent");
        }
        int e = 0;
        const auto [p, ec] = std::from_chars(text.data() + j, text.data() + text.size(), e);
        if (ec != std::errc()) throw NotADecimal("bad exponent");
        i = static_cast<std::size_t>(p - text.data());
        // Past +-10^6 the value is held at the limit or vanishes either way;
        // capping keeps the sum below from overflowing.
        exponent += std::clamp(e, -1'000'000, 1'000'000);
    }
    if (i != text.size()) throw NotADecimal("text after the number");
    int shift = exponent + fractionDigits;
    Units units = digits;
    if (units == 0) return Decimal();
    if (shift >= 0) {
        for (int k = 0; k < shift; ++k) {
            if (units > limit) break;
            units *= 10;
        }
    } else {
        Units divisor = 1;
        bool vanished = false;
        for (int k = 0; k < -shift; ++k) {
            if (divisor > limit) {
                vanished = true;
                break;
            }
            divisor *= 10;
        }
        units = vanished ? 0 : divideHalfEven(units, divisor);
    }
    return fromUnits(negative ? -units : units);
}

Decimal Decimal::ofSingle(float value) {
    if (std::isnan(value)) return Decimal();
    if (std::isinf(value)) return fromUnits(value < 0 ? -limit : limit);
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return Decimal();
    return parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

Decimal Decimal::half() const { return fromUnits(divideHalfEven(units_, 2)); }

Decimal Decimal::floor() const { return fromUnits(floorDiv(units_, one) * one); }

long long Decimal::floorWhole() const {
    const Units whole = floorDiv(units_, one);
    const Units lo = std::numeric_limits<long long>::min();
    const Units hi = std::numeric_limits<long long>::max();
    return static_cast<long long>(whole < lo ? lo : (whole > hi ? hi : whole));
}

std::int16_t Decimal::roundToInt16() const {
    const Units whole = divideHalfEven(units_, one);
    if (!fitsInt16(whole)) throw ArithmeticFault("Overflow");
    return static_cast<std::int16_t>(whole);
}

std::int16_t Decimal::floorToInt16() const {
    const Units whole = floorDiv(units_, one);
    if (!fitsInt16(whole)) throw ArithmeticFault("Overflow");
    return static_cast<std::int16_t>(whole);
}

float Decimal::toSingle() const {
    const std::string text = toString();
    double wide = 0;
    std::from_chars(text.data(), text.data() + text.size(), wide);
    (void)zeltran::toSingle(wide);  // range check
    float result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::string Decimal::toString() const {
    Units u = units_;
    const bool negative = u < 0;
    if (negative) u = -u;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u != 0);
    while (digits.size() <= static_cast<std::size_t>(fractionDigits)) digits.insert(digits.begin(), '0');
    std::string whole = digits.substr(0, digits.size() - fractionDigits);
    std::string fraction = digits.substr(digits.size() - fractionDigits);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string text = negative ? "-" : "";
    text += whole;
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

}  // namespace zeltran
