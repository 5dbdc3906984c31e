#include "numbers/number_text.hpp"

#include <charconv>
#include <system_error>

namespace zeltran {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond this an exponent's value no longer matters: every single is far
// inside 10^+-1000, and a line is far shorter than the cap.
constexpr long long exponentCap = 1'000'000'000'000LL;

}  // namespace

NumberText scanNumber(std::string_view text) {
    NumberText number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';

    std::size_t mantissaDigits = 0;
    long long pointShift = 0;
    auto takeDigit = [&](char c, bool afterPoint) {
        ++mantissaDigits;
        if (afterPoint) --pointShift;
        if (c != '0' || !number.digits.empty()) number.digits.push_back(c);
    };
    for (; i < text.size() && isDigit(text[i]); ++i) takeDigit(text[i], false);
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) takeDigit(text[i], true);
    }
    if (mantissaDigits == 0) return NumberText{};
    number.length = i;

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            long long e = 0;
            for (; j < text.size() && isDigit(text[j]); ++j) {
                if (e < exponentCap) e = e * 10 + (text[j] - '0');
            }
            number.exponent = negativeExponent ? -e : e;
            number.length = j;
        }
    }

    number.exponent += pointShift;
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
        ++number.exponent;
    }
    if (number.digits.empty()) number.exponent = 0;
    return number;
}

std::optional<float> nearestSingle(const NumberText& number) {
    if (number.digits.empty()) return 0.0f;
    // Settle the far ends here so the exponent written below stays small.
    const long long magnitude = number.magnitude();
    if (magnitude > 39) return std::nullopt;  // at least 10^39 > FLT_MAX
    if (magnitude < -46) return 0.0f;         // below half the least denormal

    std::string text = number.digits;
    text += 'e';
    text += std::to_string(number.exponent);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        if (magnitude > 0) return std::nullopt;
        return 0.0f;
    }
    return number.negative ? -value : value;
}

}  // namespace zeltran
