#pragma once
// After the results table: the hard copy and the results file, with their
// fault handling.
#include <cstdint>

namespace zeltran {

class CardConsole;
class Console;
struct RaceCard;
struct HorseTable;
struct ResultsLayout;

// Retries given so far in the run; never reset.
struct OutputFaultCounts {
    std::int16_t printerFaultCount = 0;
    std::int16_t fileFaultCount = 0;
};

void offerHardCopy(CardConsole& console, const RaceCard& card, const HorseTable& table, const ResultsLayout& layout,
                   OutputFaultCounts& faults);
void offerResultsFile(CardConsole& console, const RaceCard& card, const HorseTable& table, const ResultsLayout& layout,
                      OutputFaultCounts& faults);

}  // namespace zeltran
