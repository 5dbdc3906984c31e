#include "console/console.hpp"
#include "numbers/conversions.hpp"
#include "output/output_faults.hpp"
#include "output/output_steps.hpp"
#include "table/race_report.hpp"
#include "table/results_table.hpp"

namespace zeltran {

void offerHardCopy(CardConsole& console, const RaceCard& card, const HorseTable& table, const ResultsLayout& layout,
                   OutputFaultCounts& faults) {
    // Asked where the results table left the cursor, with nothing wiped.
    if (isNo(console.askText(JournalKey::hardCopy, "Do you want to print a hard copy of these results (y/n)"))) return;
    const RaceReport report = raceReport(card, table, layout.ratedCount, printerClosingLines);
    Printer& printer = console.devices().printer;
    for (;;) {
        // Printing it twice is the user's call: only a yes sends it again.
        while (printer.mayHaveBeenPrinted()) {
            if (!isYes(console.askOnPromptRow(layout.promptRow, JournalKey::printAgain,
                                              "The hard copy may not have printed.  Print it again (y/n)")))
                return;
        }
        try {
            writeRaceReport(printer, report);
            return;
        } catch (const OutputFault& fault) {
            if (onPrinterFault(console, fault.code, faults) == FaultOutcome::giveUp) return;
        }
    }
}

}  // namespace zeltran
