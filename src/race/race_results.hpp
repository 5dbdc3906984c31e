#pragma once
// The rules of a race's results as they are typed or imported: payoffs in
// dollars for $2, the pools a finish is paid in, and the words for them.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "race/card_library.hpp"

namespace zeltran {

constexpr Cents lowestPayoff = 210;      // $2.10: a $2 ticket pays at least a dime of profit
constexpr Cents highestPayoff = 999900;  // $9,999.00

enum class Pool { win, place, show };

// The places a pool pays: 1st for win, the first two for place, three for show.
constexpr bool pays(Pool pool, int finish) {
    return finish >= 1 && finish <= (pool == Pool::win ? 1 : pool == Pool::place ? 2 : 3);
}

std::string_view poolName(Pool pool);  // "win", "place", "show"

// Dollars as typed: "12.40", "12.4", "12", "$12.40". Nothing when it is no
// amount of money (or more than a payoff can be).
std::optional<Cents> readDollars(std::string_view text);

// "12.40" for 1240 cents.
std::string dollarsText(Cents cents);

// A whole number as typed, digits only after an optional minus; nothing
// for anything else.
std::optional<int> readWholeNumber(std::string_view text);

// Why a payoff is refused; nothing when it is within the bounds.
std::optional<std::string> payoffRefusal(Cents payoff);

// A race has from 1 to 99 starters; why a count is refused, or nothing.
constexpr int maxStarters = 99;
std::optional<std::string> startersRefusal(int starters);

// Why a horse cannot have finished `position` beside the finishes the other
// horses of its race have: tied horses take as many places as there are of
// them (two horses 1st: the next is 3rd; three 2nd: the next is 5th), and
// those places are within the race's starters. Only a fault the horse takes
// part in counts, so the others' own are not laid on it. `place` is where
// the other horses it clashes with finished. Nothing when it can.
struct TiedPlacesFault {
    std::string reason;
    int place = 0;
};
std::optional<TiedPlacesFault> tiedPlacesFault(std::span<const int> others, int position, int starters);
std::optional<std::string> tiedPlacesRefusal(std::span<const int> others, int position, int starters);

// The fewest starters these finishes need: as many as finished, and as
// many as the last place taken (two horses 3rd take 3rd and 4th).
int startersNeeded(std::span<const int> finishes);

// "1st", "2nd", "3rd", "4th", "11th", "21st".
std::string ordinal(int position);

}  // namespace zeltran
