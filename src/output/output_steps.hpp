#pragma once
// The results of a race: the table on the screen, the hard copy and the
// results file, with their fault handling.
#include <cstdint>

namespace zeltran {

class Console;
struct RaceCard;
struct HorseTable;

struct ResultsLayout {
    std::int16_t ratedCount = 0;
    std::int16_t promptRow = 18;
};

// Retries given so far in the run; never reset.
struct OutputFaultCounts {
    std::int16_t printerFaultCount = 0;
    std::int16_t fileFaultCount = 0;
};

ResultsLayout showResultsTable(Console& console, const HorseTable& table);
void offerHardCopy(Console& console, const RaceCard& card, const HorseTable& table, const ResultsLayout& layout,
                   OutputFaultCounts& faults);
void offerResultsFile(Console& console, const RaceCard& card, const HorseTable& table, const ResultsLayout& layout,
                      OutputFaultCounts& faults);

}  // namespace zeltran
