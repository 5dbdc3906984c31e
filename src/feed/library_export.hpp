#pragma once
// --export: the card library as CSV, the cells of --csv, then the results,
// then AvgClass exact (the stored single), so that a spreadsheet ranks as
// --stats does, then the morning line, the final odds, and whether the
// library is simulated.
#include <string>

#include "console/write_text.hpp"
#include "race/card_library.hpp"

namespace zeltran {

std::string libraryCsvHeader();

// One row per horse; the result cells are empty while the race has none.
// `simulated`: the library's mark, on every row.
std::string libraryCsvRows(const StoredRace& race, bool simulated);

// Every race and horse of the library with its results, as CSV, a race at
// a time as the library reads it. Throws LibraryFault: the rows before
// stand.
void exportLibrary(CardLibrary& library, const WriteText& out);

}  // namespace zeltran
