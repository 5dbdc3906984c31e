#pragma once
// The results table on the screen: the rated horses' rows, one a second.
#include <cstdint>

namespace zeltran {

class Console;
struct HorseTable;

// Where the table left the offers' question row.
struct ResultsLayout {
    std::int16_t ratedCount = 0;
    std::int16_t promptRow = 18;
};

ResultsLayout showResultsTable(Console& console, const HorseTable& table);

}  // namespace zeltran
