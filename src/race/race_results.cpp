#include "race/race_results.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>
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

std::optional<std::string> startersRefusal(int starters) {
    if (starters >= 1 && starters <= maxStarters) return std::nullopt;
    return "A race has from 1 to " + std::to_string(maxStarters) + " starters";
}

std::optional<TiedPlacesFault> tiedPlacesFault(std::span<const int> others, int position, int starters) {
    std::vector<int> places(others.begin(), others.end());
    std::sort(places.begin(), places.end());
    const auto horsesAt = [&](int place) {
        return static_cast<int>(std::count(places.begin(), places.end(), place)) + (place == position ? 1 : 0);
    };
    const auto deadHeat = [](int horses, int tied) {
        return std::to_string(horses) + " horses " + ordinal(tied) + " in a dead heat";
    };
    // A dead heat before the horse that takes its place.
    for (auto tied = places.begin(); tied != places.end(); tied = std::upper_bound(tied, places.end(), *tied)) {
        const int horses = horsesAt(*tied);
        if (*tied < position && horses >= 2 && position < *tied + horses)
            return TiedPlacesFault{"After " + deadHeat(horses, *tied) + " the next place is " + ordinal(*tied + horses),
                                   *tied};
    }
    // The dead heat the horse makes or joins.
    const int horses = horsesAt(position);
    if (horses < 2) return std::nullopt;
    const std::string tie = std::to_string(horses) + " for " + ordinal(position);
    for (const int skipped : places) {
        if (skipped > position && skipped < position + horses)
            return TiedPlacesFault{"A dead heat of " + tie + " leaves no " + ordinal(skipped) +
                                       ": another horse finished " + ordinal(skipped),
                                   skipped};
    }
    if (position + horses - 1 > starters)
        return TiedPlacesFault{"A race of " + std::to_string(starters) + " starters has no dead heat of " + tie,
                               position};
    return std::nullopt;
}

std::optional<std::string> tiedPlacesRefusal(std::span<const int> others, int position, int starters) {
    std::optional<TiedPlacesFault> fault = tiedPlacesFault(others, position, starters);
    if (!fault) return std::nullopt;
    return std::move(fault->reason);
}

int startersNeeded(std::span<const int> finishes) {
    int last = 0;
    for (const int place : finishes)
        last = std::max(last, place + static_cast<int>(std::count(finishes.begin(), finishes.end(), place)) - 1);
    return std::max(static_cast<int>(finishes.size()), last);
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
