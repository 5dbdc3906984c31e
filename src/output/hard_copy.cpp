#include "console/console.hpp"
#include "numbers/conversions.hpp"
#include "output/output_faults.hpp"
#include "output/output_steps.hpp"
#include "output/race_report.hpp"

namespace zeltran {

void offerHardCopy(Console& console, const RaceCard& card, const HorseTable& table, const ResultsLayout& layout,
                   OutputFaultCounts& faults) {
    // Asked where the results table left the cursor, with nothing wiped.
    if (isNo(console.askText({"hard-copy"}, "Do you want to print a hard copy of these results (y/n)"))) return;
    const RaceReport report = raceReport(card, table, layout.ratedCount, printerClosingLines);
    for (;;) {
        try {
            writeRaceReport(console.devices().printer, report);
            return;
        } catch (const OutputFault& fault) {
            if (onPrinterFault(console, fault.code, faults) == FaultOutcome::giveUp) return;
        }
    }
}

}  // namespace zeltran
