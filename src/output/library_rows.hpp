#pragma once
// A race as the card library keeps it, and the library as CSV: the cells
// of --csv, then the results, then AvgClass exact (the stored single), so
// that a spreadsheet ranks as --stats does, then the morning line.
#include <cstdint>
#include <string>

#include "race/card_library.hpp"

namespace zeltran {

// The race's rated horses with their figures; no journal lines yet.
LibraryRace libraryRace(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount);

std::string libraryCsvHeader();

// One row per horse; the result cells are empty while the race has none.
std::string libraryCsvRows(const StoredRace& race);

// "12.40" for 1240 cents.
std::string dollarsText(Cents cents);

}  // namespace zeltran
