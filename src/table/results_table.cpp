#include "table/results_table.hpp"

#include "console/console.hpp"
#include "race/records.hpp"
#include "table/horse_line.hpp"

namespace zeltran {
namespace {

constexpr std::string_view headingLines[] = {
    "                                Avg                    Abil",
    "Horse                ESI  FSI  Class  PCR  Rec RL Str  Time  Comments",
    "---------------------------------------------------------------------",
};
static_assert(headingLines[0].size() == 59 && headingLines[1].size() == 69 && headingLines[2].size() == 69);

constexpr int tableColumn = 6;

}  // namespace

ResultsLayout showResultsTable(Console& console, const HorseTable& table) {
    ResultsLayout layout{table.horseCount, 18};
    console.clearViewport();
    // More rows than the framed viewport holds: the table takes the whole
    // screen, and the main flow brings the frame back for the next race.
    if (layout.ratedCount > 10) {
        console.resetViewport();
        console.clearScreen();
        layout.promptRow = 23;
    }

    for (const std::string_view heading : headingLines) {
        console.tabTo(tableColumn);
        console.printLine(heading);
    }
    console.pauseSeconds(1);

    for (int i = 1; i <= layout.ratedCount; ++i) {
        console.tabTo(tableColumn);
        console.printLine(horseLine(table.row(i), 1));
        console.pauseSeconds(1);
    }

    console.printLine();
    console.pauseSeconds(1);
    console.locate(layout.promptRow, 12);
    return layout;
}

}  // namespace zeltran
