#include "numbers/answer.hpp"

#include "numbers/number_text.hpp"
#include "numbers/values.hpp"

namespace zeltran {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t skipBlanks(std::string_view line, std::size_t i) {
    while (i < line.size() && isBlank(line[i])) ++i;
    return i;
}

// The typed number of an item that must be one number and nothing else.
std::optional<NumberText> wholeNumber(std::string_view item) {
    NumberText number = scanNumber(item);
    if (number.length == 0 || number.length != item.size()) return std::nullopt;
    return number;
}

// digits x 10^exponent rounded to a whole number, halves to even, on the
// decimal digits themselves; nothing when it exceeds five digits.
std::optional<long> roundHalfEven(const NumberText& number) {
    const std::string& digits = number.digits;
    const long long wholeDigits = number.magnitude();
    if (digits.empty() || wholeDigits < 0) return 0;  // below 0.1
    if (wholeDigits > 5) return std::nullopt;
    const auto split = static_cast<std::size_t>(wholeDigits);
    long whole = 0;
    for (std::size_t k = 0; k < split; ++k) whole = whole * 10 + (k < digits.size() ? digits[k] - '0' : 0);
    if (split < digits.size()) {
        // No trailing zeros: the fraction is exactly one half only when it is "5".
        const char first = digits[split];
        const bool exactHalf = first == '5' && split + 1 == digits.size();
        if (first > '5' || (first == '5' && !exactHalf) || (exactHalf && whole % 2 != 0)) ++whole;
    }
    return whole;
}

}  // namespace

std::optional<std::string> answerItem(std::string_view line) {
    std::size_t i = skipBlanks(line, 0);
    std::string_view item;
    if (i < line.size() && line[i] == '"') {
        // Quoted: commas belong to the item; a missing closing quote ends it at the line end.
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return std::string(line.substr(i + 1));
        item = line.substr(i + 1, close - i - 1);
        i = close + 1;
    } else {
        std::size_t end = line.find(',', i);
        if (end == std::string_view::npos) end = line.size();
        item = line.substr(i, end - i);
        while (!item.empty() && isBlank(item.back())) item.remove_suffix(1);
        i = end;
    }
    // Whatever follows the item, such as a comma and a second answer, spoils the line.
    if (skipBlanks(line, i) != line.size()) return std::nullopt;
    return std::string(item);
}

IntegerAnswer integerAnswer(std::string_view item) {
    if (item.empty()) return {NumberStatus::ok, 0};
    const auto number = wholeNumber(item);
    if (!number) return {NumberStatus::bad, 0};
    const auto magnitude = roundHalfEven(*number);
    if (!magnitude) return {NumberStatus::overflow, 0};
    const long value = number->negative ? -*magnitude : *magnitude;
    if (!fitsInt16(value)) return {NumberStatus::overflow, 0};
    return {NumberStatus::ok, static_cast<std::int16_t>(value)};
}

RealAnswer realAnswer(std::string_view item) {
    if (item.empty()) return {NumberStatus::ok, 0};
    const auto number = wholeNumber(item);
    if (!number) return {NumberStatus::bad, 0};
    const auto value = nearestSingle(*number);
    if (!value) return {NumberStatus::overflow, 0};
    return {NumberStatus::ok, *value};
}

}  // namespace zeltran
