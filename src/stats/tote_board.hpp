#pragma once
// The tote board minutes before post, from a CSV file: each horse's odds
// by race number and name, for the card of --odds in place of the morning
// line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/outcome.hpp"
#include "race/tote_odds.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

// The columns of the header line, in any order, found by their names.
constexpr std::string_view toteCsvColumns = "race,horse,odds";

struct ToteLine {
    int line = 0;  // of the file, for the messages
    std::int16_t race = 0;
    std::string horse;  // in capitals, as the table shows it
    Odds odds;
};

// Every line read; "line 3: ..." for the first that cannot be (a header
// without the columns, a race number, a horse's name, odds that do not
// read, a horse given twice).
Outcome<std::vector<ToteLine>> readToteBoard(std::string_view csv);

// Each line's odds on its horse of the card, matched by race number and
// name; "line 3: ..." for a race the card has not, or a horse no race of
// that number has rated (then no horse of the card has tote odds).
Outcome<int> applyToteBoard(const std::vector<ToteLine>& board, std::vector<StatsRace>& races);

}  // namespace zeltran
