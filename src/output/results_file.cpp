#include "console/console.hpp"
#include "numbers/conversions.hpp"
#include "output/output_faults.hpp"
#include "output/output_steps.hpp"
#include "table/race_report.hpp"
#include "table/results_table.hpp"

namespace zeltran {

void offerResultsFile(CardConsole& console, const RaceCard& card, const HorseTable& table, const ResultsLayout& layout,
                      OutputFaultCounts& faults) {
    if (isNo(console.askOnPromptRow(layout.promptRow, JournalKey::saveFile,
                                    "Do you want to save a file with these results (y/n)")))
        return;
    const RaceReport report = raceReport(card, table, layout.ratedCount, fileClosingLines);
    for (;;) {
        // The prompt ends in its own "? ".
        const std::string resultsFileName = console.askOnPromptRow(layout.promptRow, JournalKey::fileName,
                                                                   "What file name do you want to use? ", false);
        try {
            writeRaceReport(console.devices().files, resultsFileName + ".zel", report);
            return;
        } catch (const OutputFault& fault) {
            if (onFileFault(console, fault.code, faults) == FaultOutcome::giveUp) return;
        }
    }
}

}  // namespace zeltran
