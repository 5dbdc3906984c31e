#pragma once
// Odds to 1 as the tote shows them, read from what is typed or imported:
// one reader for the results dialogue, the results file and the tote file.
#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/outcome.hpp"

namespace zeltran {

// Odds to 1 kept exactly, as a fraction in lowest terms: 5-2 is 5/2,
// 2.55 is 51/20, even is 1/1.
struct Odds {
    std::int32_t numerator = 1;
    std::int32_t denominator = 1;

    double toOne() const { return static_cast<double>(numerator) / denominator; }
    bool operator==(const Odds&) const = default;  // as fractions; compare values by toOne()
};

// The shortest odds a tote pays, 1-20: a $2 ticket returns $2.10.
constexpr Odds shortestOdds{1, 20};
// The longest: three digits to 1 and two decimals, as the tote board and a
// past-performance file have room for.
constexpr Odds longestOdds{99999, 100};

// Odds in lowest terms; nothing when the fraction is none or out of bounds.
Outcome<Odds> oddsOf(std::int64_t numerator, std::int64_t denominator);

// "5-2" or "5/2", "2.50" (to 1), "7" (to 1), "even" in any case; blanks
// around are no part of it. The refusal says why it is no odds.
Outcome<Odds> readOdds(std::string_view text);

// As the results show them, and as readOdds reads back: "5-2", "7-1",
// "1-1", "1-9"; odds in hundredths as decimals when the fraction is not
// one of the tote's short ones ("2.55", not "51-20"; "12.40", not "62-5").
std::string oddsText(Odds odds);

// Odds to 1 as decimals for a data file: two decimals, four where two
// would not be exact (1-9 is 0.1111).
std::string oddsDecimalText(Odds odds);

}  // namespace zeltran
