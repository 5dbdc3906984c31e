#include "race/race_results.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace zeltran {

std::string_view poolName(Pool pool) {
    switch (pool) {
        case Pool::win: return "win";
        case Pool::place: return "place";
        case Pool::show: return "show";
    }
    return "";
}

std::optional<Cents> readDollars(std::string_view text) {
    if (text.starts_with('$')) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view cents = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if ((whole.empty() && cents.empty()) || whole.size() > 6 || cents.size() > 2 ||
        (point != std::string_view::npos && cents.empty()))
        return std::nullopt;
    Cents value = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    value *= 100;
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = i < cents.size() ? cents[i] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        value += (c - '0') * (i == 0 ? 10 : 1);
    }
    return value;
}

std::string dollarsText(Cents cents) {
    const std::string hundredths = std::to_string(std::abs(cents) % 100);
    return (cents < 0 ? "-" : "") + std::to_string(std::abs(cents) / 100) + "." + (hundredths.size() < 2 ? "0" : "") +
           hundredths;
}

std::optional<int> readWholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<std::string> payoffRefusal(Cents payoff) {
    if (payoff < lowestPayoff) return "A $2 payoff is at least $2.10";
    if (payoff > highestPayoff) return "A $2 payoff is at most $9,999.00";
    return std::nullopt;
}

std::optional<std::string> tiedPlacesRefusal(std::span<const int> others, int position, int starters) {
    std::vector<int> all(others.begin(), others.end());
    all.push_back(position);
    for (const int tied : all) {
        const auto horses = static_cast<int>(std::count(all.begin(), all.end(), tied));
        if (horses < 2) continue;
        const int next = tied + horses;
        const std::string deadHeat = std::to_string(horses) + " horses " + ordinal(tied) + " in a dead heat";
        for (const int skipped : all) {
            if (skipped <= tied || skipped >= next) continue;
            if (skipped == position) return "After " + deadHeat + " the next place is " + ordinal(next);
            return "A dead heat of " + std::to_string(horses) + " for " + ordinal(tied) + " leaves no " +
                   ordinal(skipped) + ": another horse finished " + ordinal(skipped);
        }
        if (next - 1 > starters)
            return "A race of " + std::to_string(starters) + " starters has no dead heat of " + std::to_string(horses) +
                   " for " + ordinal(tied);
    }
    return std::nullopt;
}

std::string ordinal(int position) {
    const int lastTwo = position % 100;
    const int last = position % 10;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                         : last == 1                      ? "st"
                         : last == 2                      ? "nd"
                         : last == 3                      ? "rd"
                                                          : "th";
    return std::to_string(position) + suffix;
}

}  // namespace zeltran
