#include "table/race_report.hpp"

#include <gtest/gtest.h>

#include <string>

#include "race/records.hpp"
#include "sample_race.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran {
namespace {

// The printer's lines for the worked example race.
RaceReport workedExamplePrinterLines() {
    return {
        "",
        "  =============================================================================",
        "  *********************  ZELTRAN Thoroughbred Handicapper  ********************",
        "  =============================================================================",
        "",
        "  Track:     MAPLE DOWNS",
        "  Date:      06/15/94",
        "  Race No.:  5  (6 furlongs)",
        "",
        "                                         Avg                    Abil",
        "  Odds   Horse                ESI  FSI  Class  PCR  Rec RL Str  Time   Comments",
        "  -----------------------------------------------------------------------------",
        "",
        "         RIVER LANTERN         85   72  +2.5   104    +  n  -   23.6   ig,w,",
        "         A VERY LONG HORSE NA[  7  110  -1.5    96 ]  L  x  x  [ 9.8]  ",
        "",
        "",
        "  =============================================================================",
        "  ***********  Version 3.0  *     ZELTRAN Systems  (C) 1994-2026    ***********",
        "  =============================================================================",
        "",
        "",
    };
}

TEST(RaceReport, WorkedExampleOnThePrinter) {
    const RaceReport report = raceReport(test::mapleDowns(), test::workedExampleTable(), 2, printerClosingLines);
    EXPECT_EQ(report, workedExamplePrinterLines());
}

TEST(RaceReport, TheFileGetsTheSameBytesWithoutTheLastEmptyLine) {
    const HorseTable table = test::workedExampleTable();
    const std::string printed = reportBytes(raceReport(test::mapleDowns(), table, 2, printerClosingLines));
    const std::string saved = reportBytes(raceReport(test::mapleDowns(), table, 2, fileClosingLines));
    EXPECT_EQ(printed, saved + "\r\n");

    std::string expected;
    RaceReport lines = workedExamplePrinterLines();
    lines.pop_back();
    for (const std::string& line : lines) expected += line + "\r\n";
    EXPECT_EQ(saved, expected);
}

TEST(RaceReport, LineCountFollowsTheRatedHorses) {
    for (const int horses : {1, 2, 15}) {
        const HorseTable table = test::numberedHorses(horses);
        EXPECT_EQ(raceReport(test::mapleDowns(), table, horses, printerClosingLines).size(),
                  static_cast<std::size_t>(20 + horses));
        EXPECT_EQ(raceReport(test::mapleDowns(), table, horses, fileClosingLines).size(),
                  static_cast<std::size_t>(19 + horses));
    }
}

TEST(RaceReport, HorseLinesInEntryOrderFromLineFourteen) {
    const RaceReport report = raceReport(test::mapleDowns(), test::numberedHorses(15), 15, fileClosingLines);
    for (int i = 1; i <= 15; ++i) {
        const std::string& line = report.at(static_cast<std::size_t>(12 + i));
        EXPECT_EQ(line.substr(0, 9 + 20),
                  "         " + std::string("HORSE " + std::to_string(i)).append(20, ' ').substr(0, 20));
        EXPECT_LE(line.size(), 79u);
    }
    EXPECT_EQ(report.at(28), "");
    EXPECT_EQ(report.at(29), "");
}

TEST(RaceReport, RaceNumberInTheUnformattedIntegerForm) {
    RaceCard card = test::mapleDowns();
    card.raceNumber = 12;
    card.distanceText = " (1 1/16 miles)";
    EXPECT_EQ(raceReport(card, test::numberedHorses(1), 1, 1).at(7), "  Race No.:  12  (1 1/16 miles)");
    card.raceNumber = -3;
    EXPECT_EQ(raceReport(card, test::numberedHorses(1), 1, 1).at(7), "  Race No.: -3  (1 1/16 miles)");
}

TEST(RaceReport, ThePrinterGetsEachLineOnceInOneJob) {
    scripted::FakePrinter printer;
    const RaceReport report = raceReport(test::mapleDowns(), test::workedExampleTable(), 2, printerClosingLines);
    writeRaceReport(printer, report);
    EXPECT_EQ(printer.jobsStarted, 1);
    EXPECT_EQ(printer.jobsFinished, 1);
    EXPECT_EQ(printer.paper, reportBytes(report));
}

}  // namespace
}  // namespace zeltran
