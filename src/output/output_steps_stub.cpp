#include "output/output_steps.hpp"

#include "console/console.hpp"
#include "flow/records.hpp"

namespace zeltran {

ResultsLayout showResultsTable(Console& console, const HorseTable& table) {
    ResultsLayout layout{table.horseCount, static_cast<std::int16_t>(table.horseCount > 10 ? 23 : 18)};
    console.clearViewport();
    if (layout.ratedCount > 10) {
        console.resetViewport();
        console.clearScreen();
    }
    console.locate(layout.promptRow, 12);
    return layout;
}
void offerHardCopy(Console&, const RaceCard&, const HorseTable&, const ResultsLayout&, OutputFaultCounts&) {}
void offerResultsFile(Console&, const RaceCard&, const HorseTable&, const ResultsLayout&, OutputFaultCounts&) {}

}  // namespace zeltran
