#pragma once
// The results of a race as CSV: one row per rated horse, plain values.
#include <cstdint>
#include <string>
#include <vector>

namespace zeltran {

struct RaceCard;
struct HorseRow;
struct HorseResults;
struct HorseTable;

// The header row, and its cells.
std::string resultsCsvHeader();
std::vector<std::string> resultsCsvHeaderCells();

// The cells of one horse's row; `number` is its row in the table.
std::vector<std::string> resultsCsvCells(const RaceCard& card, const HorseRow& row, int number);

// The Ability Time in seconds as its cell shows it ("70.4" for 70 2/5);
// empty when the time shows none.
std::string abilityTimeSeconds(const RaceCard& card, const HorseResults& results);

// The rows of the race's rated horses, in entry order.
std::string resultsCsvRows(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount);

}  // namespace zeltran
