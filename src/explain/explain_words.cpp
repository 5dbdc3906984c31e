#include "explain/explain_words.hpp"

#include <utility>

#include "race/records.hpp"

namespace zeltran {

std::string text(int value) { return std::to_string(value); }

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string trimmed(std::string s) {
    s = withoutTrailingBlanks(std::move(s));
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

std::string yesNo(const std::optional<bool>& answer) { return answer && *answer ? "yes" : "no"; }

std::string plural(long long n, const char* one, const char* many) { return (n == 1 || n == -1) ? one : many; }

std::string lengthOf(std::int16_t code) {
    if (const auto entry = distanceOf(code)) return std::string(entry->menuText) + " (length " + text(code) + ")";
    return "length " + text(code) + ", not on the menu";
}

std::optional<Decimal> furlongsOf(std::int16_t code) {
    if (const auto entry = distanceOf(code)) return Decimal::ofSingle(entry->furlongs);
    return std::nullopt;
}

}  // namespace zeltran
