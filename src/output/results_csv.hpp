#pragma once
// The results of a race as CSV: one row per rated horse, plain values.
#include <cstdint>
#include <string>
#include <vector>

namespace zeltran {

struct RaceCard;
struct HorseRow;
struct HorseFigures;
struct HorseTable;

// The header row, and its cells.
std::string resultsCsvHeader();
std::vector<std::string> resultsCsvHeaderCells();

// The cells of one horse's row; `number` is its row in the table.
std::vector<std::string> resultsCsvCells(const RaceCard& card, const HorseRow& row, int number);

// AvgClass as the results table shows it, less the blanks of its column:
// "+0.3", rounded on the exact value of the single. Every output that
// shows AvgClass rounded shows it through this.
std::string avgClassText(float avgClass);

// A stored single as its shortest decimal that reads back as the same
// single ("0.25", "0.33333334"): what a spreadsheet needs to rank as the
// program ranks.
std::string exactSingleText(float value);

// The Ability Time in seconds as its cell shows it ("70.4" for 70 2/5);
// empty when the time shows none.
std::string abilityTimeSeconds(const RaceCard& card, const HorseFigures& figures);

// The rows of the race's rated horses, in entry order.
std::string resultsCsvRows(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount);

}  // namespace zeltran
