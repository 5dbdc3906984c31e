#include "race/tote_odds.hpp"

#include <cctype>
#include <cstdio>
#include <numeric>
#include <optional>

namespace zeltran {
namespace {

constexpr std::string_view formsText = "as the tote shows them: 5-2, 5/2, 2.50, 7 or even";
constexpr std::size_t mostWholeDigits = 3;
constexpr std::size_t mostDenominatorDigits = 2;
constexpr std::size_t mostDecimals = 2;

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::int64_t digitsValue(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

bool isEven(std::string_view text) {
    constexpr std::string_view even = "even";
    if (text.size() != even.size()) return false;
    for (std::size_t i = 0; i < even.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != even[i]) return false;
    return true;
}

Failure<std::string> tooManyDigits() {
    return failed(std::string("Odds have at most 3 digits to 1 and 2 decimals (999.99)"));
}

}  // namespace

Outcome<Odds> oddsOf(std::int64_t numerator, std::int64_t denominator) {
    if (denominator == 0) return failed(std::string("Odds cannot be to nothing (") + std::to_string(numerator) + "-0)");
    if (numerator <= 0) return failed(std::string("Odds are more than nothing: the shortest are 1-20"));
    if (numerator * shortestOdds.denominator < denominator * shortestOdds.numerator)
        return failed(std::string("The shortest odds a tote pays are 1-20 (0.05)"));
    if (numerator * longestOdds.denominator > denominator * longestOdds.numerator)
        return failed(std::string("The longest odds are 999.99 to 1"));
    const std::int64_t common = std::gcd(numerator, denominator);
    return Odds{static_cast<std::int32_t>(numerator / common), static_cast<std::int32_t>(denominator / common)};
}

Outcome<Odds> readOdds(std::string_view typed) {
    const std::string_view text = trimmed(typed);
    if (isEven(text)) return Odds{1, 1};
    if (text.starts_with('-')) return failed(std::string("Odds are never negative"));
    const std::size_t split = text.find_first_of("-/");
    if (split != std::string_view::npos) {
        const std::string_view top = text.substr(0, split);
        const std::string_view bottom = text.substr(split + 1);
        if (!allDigits(top) || !allDigits(bottom)) return failed("Type the odds " + std::string(formsText));
        if (top.size() > mostWholeDigits || bottom.size() > mostDenominatorDigits) return tooManyDigits();
        return oddsOf(digitsValue(top), digitsValue(bottom));
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
    if (!allDigits(whole) || !allDigits(decimals)) return failed("Type the odds " + std::string(formsText));
    if (whole.size() > mostWholeDigits || decimals.size() > mostDecimals) return tooManyDigits();
    std::int64_t scale = 1;
    for (std::size_t i = 0; i < decimals.size(); ++i) scale *= 10;
    return oddsOf(digitsValue(whole) * scale + digitsValue(decimals), scale);
}

std::string oddsText(Odds odds) {
    // The tote's own fractions are short: 9-5, 1-9, 7-10, and N-1.
    const bool shortFraction = odds.denominator == 1 || (odds.numerator <= 9 && odds.denominator <= 10);
    if (shortFraction || 100 % odds.denominator != 0)
        return std::to_string(odds.numerator) + "-" + std::to_string(odds.denominator);
    const std::int32_t hundredths = odds.numerator * (100 / odds.denominator);
    const std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

std::string oddsDecimalText(Odds odds) {
    char text[32];
    std::snprintf(text, sizeof text, 100 % odds.denominator == 0 ? "%.2f" : "%.4f", odds.toOne());
    return text;
}

}  // namespace zeltran
