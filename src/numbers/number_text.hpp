#pragma once
// The written form of a number, shared by the answer reader and
// `numberValue`: sign, digits with an optional point, optional exponent.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zeltran {

struct NumberText {
    std::size_t length = 0;  // characters read; 0 when the text starts with no number
    bool negative = false;
    std::string digits;      // significant digits, no leading or trailing zeros; empty for 0
    long long exponent = 0;  // the value is digits x 10^exponent

    // 10^(magnitude-1) <= |value| < 10^magnitude for a nonzero value.
    long long magnitude() const { return static_cast<long long>(digits.size()) + exponent; }
};

// The longest number at the start of the text. An exponent marker without
// digits after it is not read ("12e" is 12 and one character left over).
NumberText scanNumber(std::string_view text);

// The nearest single (a zero of either sign is +0); nothing when the value
// is beyond the single range. Too small a value becomes 0 or a denormal.
std::optional<float> nearestSingle(const NumberText& number);

}  // namespace zeltran
