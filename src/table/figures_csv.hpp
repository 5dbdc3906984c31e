#pragma once
// A race's figures as CSV: one row per rated horse, plain values.
#include <cstdint>
#include <string>
#include <vector>

namespace zeltran {

struct RaceCard;
struct HorseRow;
struct HorseFigures;
struct HorseTable;

// The header row, and its cells.
std::string figuresCsvHeader();
std::vector<std::string> figuresCsvHeaderCells();

// The cells of one horse's row; `number` is its row in the table.
std::vector<std::string> figuresCsvCells(const RaceCard& card, const HorseRow& row, int number);

// A stored single as its shortest decimal that reads back as the same
// single ("0.25", "0.33333334"): what a spreadsheet needs to rank as the
// program ranks.
std::string exactSingleText(float value);

// The Ability Time in seconds as its cell shows it ("70.4" for 70 2/5);
// empty when the time shows none.
std::string abilityTimeSeconds(const RaceCard& card, const HorseFigures& figures);

// The rows of the race's rated horses, in entry order.
std::string figuresCsvRows(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount);

}  // namespace zeltran
