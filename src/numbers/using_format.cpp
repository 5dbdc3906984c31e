#include "numbers/using_format.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace zeltran {
namespace {

// A number field inside a format: [+] #... [. #...].
struct NumberField {
    std::size_t start = 0;
    std::size_t end = 0;  // one past the field
    bool plus = false;
    int wholePlaces = 0;  // "#" before the point
    bool point = false;
    int decimals = 0;  // "#" after the point
};

std::optional<NumberField> fieldAt(std::string_view format, std::size_t start) {
    NumberField field;
    field.start = start;
    std::size_t i = start;
    if (format[i] == '+') {
        field.plus = true;
        ++i;
    }
    for (; i < format.size() && format[i] == '#'; ++i) ++field.wholePlaces;
    if (i < format.size() && format[i] == '.') {
        field.point = true;
        for (++i; i < format.size() && format[i] == '#'; ++i) ++field.decimals;
    }
    if (field.wholePlaces + field.decimals == 0) return std::nullopt;
    field.end = i;
    return field;
}

// The first field in the format; characters before it are literal.
std::optional<NumberField> findNumberField(std::string_view format) {
    for (std::size_t i = format.find_first_of("+#."); i != std::string_view::npos;
         i = format.find_first_of("+#.", i + 1)) {
        if (auto field = fieldAt(format, i)) return field;
    }
    return std::nullopt;
}

// The magnitude rounded to `decimals` places, halves away from zero, decided
// on the exact decimal expansion of the double: whole digits (no leading
// zeros, empty for 0) and exactly `decimals` fraction digits.
struct RoundedDigits {
    std::string whole;
    std::string fraction;
    bool isZero() const { return whole.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

// How many fraction digits the exact decimal expansion of a finite double
// has: as many as the power of two below its lowest bit that is set; at
// most 1074, the lowest bit of the smallest double.
int exactFractionDigits(double magnitude) {
    if (magnitude == 0) return 0;
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int lowestBit = exponent - 53 + std::countr_zero(mantissa);
    return lowestBit < 0 ? -lowestBit : 0;
}

RoundedDigits roundMagnitude(double magnitude, int decimals) {
    // The whole expansion, so that the digit after the last place decides
    // exactly; 1074 fraction digits at most, and one at least for the point.
    constexpr int mostDigits = 1074;
    char buffer[310 + 1 + mostDigits + 8];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed,
                                         std::min(std::max({exactFractionDigits(magnitude), decimals, 1}), mostDigits));
    (void)ec;  // the buffer holds the largest double
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t point = text.find('.');
    const auto places = static_cast<std::size_t>(decimals);
    const std::size_t dropped = point + 1 + places;

    RoundedDigits rounded;
    rounded.whole = std::string(text.substr(0, point));
    if (rounded.whole == "0") rounded.whole.clear();
    rounded.fraction = std::string(text.substr(point + 1, places));
    rounded.fraction.resize(places, '0');
    if (dropped < text.size() && text[dropped] >= '5') {
        std::string all = rounded.whole + rounded.fraction;
        std::size_t k = all.size();
        while (k > 0 && all[k - 1] == '9') all[--k] = '0';
        if (k == 0) {
            all.insert(all.begin(), '1');
        } else {
            ++all[k - 1];
        }
        rounded.whole = all.substr(0, all.size() - rounded.fraction.size());
        rounded.fraction = all.substr(rounded.whole.size());
    }
    return rounded;
}

// A value with no digits to show (NaN, infinity) in the too-wide form.
std::string notFinite(const NumberField& field, double value) {
    if (std::isnan(value)) return "%nan";
    if (value < 0) return "%-inf";
    return field.plus ? "%+inf" : "%inf";
}

std::string numberText(const NumberField& field, double value) {
    if (!std::isfinite(value)) return notFinite(field, value);
    const RoundedDigits rounded = roundMagnitude(std::fabs(value), field.decimals);
    // A value that rounds to zero shows no "-" in a plain field; a "+"
    // field shows the sign of the value itself.
    const bool negative = std::signbit(value) && value != 0 && (field.plus || !rounded.isZero());

    std::string left;
    if (field.plus) {
        left = negative ? "-" : "+";
    } else if (negative) {
        left = "-";
    }
    if (!rounded.whole.empty()) {
        left += rounded.whole;
    } else if (field.wholePlaces > 0) {
        left += '0';
    }
    std::string right;
    if (field.point) right = "." + rounded.fraction;

    const std::size_t leftPlaces = static_cast<std::size_t>(field.wholePlaces) + (field.plus ? 1 : 0);
    if (left.size() > leftPlaces) return "%" + left + right;
    return std::string(leftPlaces - left.size(), ' ') + left + right;
}

}  // namespace

std::string formatUsing(std::string_view format, double value) {
    const auto field = findNumberField(format);
    if (!field) {
        // No field to fit: the literal text, then the number as too wide for a "#".
        NumberField place;
        place.wholePlaces = 1;
        std::string shown = numberText(place, value);
        if (shown.front() != '%') shown.insert(shown.begin(), '%');
        return std::string(format) + shown;
    }
    return std::string(format.substr(0, field->start)) + numberText(*field, value) +
           std::string(format.substr(field->end));
}

std::string formatUsing(std::string_view format, std::string_view text) {
    const std::size_t open = format.find('\\');
    const std::size_t close = open == std::string_view::npos ? open : format.find('\\', open + 1);
    // A format with no field shows its literal text followed by the text.
    if (close == std::string_view::npos) return std::string(format) + std::string(text);
    const std::size_t width = close - open + 1;
    std::string shown(text.substr(0, width));
    shown.resize(width, ' ');
    return std::string(format.substr(0, open)) + shown + std::string(format.substr(close + 1));
}

std::string integerText(std::int16_t value) {
    const std::string digits = std::to_string(value < 0 ? -static_cast<int>(value) : static_cast<int>(value));
    return (value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace zeltran
