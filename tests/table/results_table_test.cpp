#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "flow/screens.hpp"
#include "sample_race.hpp"
#include "support/session.hpp"
#include "table/results_table.hpp"

namespace zeltran {
namespace {

using test::Session;

std::string padded(std::string text) {
    text.resize(Screen::cols, ' ');
    return text;
}

const std::string headingAvg = "                                     Avg                    Abil";
const std::string headingNames = "     Horse                ESI  FSI  Class  PCR  Rec RL Str  Time  Comments";
const std::string headingRule = "     ---------------------------------------------------------------------";

// The table as the main flow shows it: inside the banner frame.
ResultsLayout showInFrame(Session& s, const HorseTable& table) {
    drawBannerFrame(s.console);
    return showResultsTable(s.console, table);
}

TEST(ResultsTable, WorkedExampleRowsAtTheirColumns) {
    Session s;
    const ResultsLayout layout = showInFrame(s, test::workedExampleTable());
    const Screen& screen = s.console.screen();
    EXPECT_EQ(screen.rowText(5), padded(headingAvg));
    EXPECT_EQ(screen.rowText(6), padded(headingNames));
    EXPECT_EQ(screen.rowText(7), padded(headingRule));
    EXPECT_EQ(screen.rowText(8), padded("     RIVER LANTERN         85   72  +2.5   104    +  n  -   23.6  ig,w,"));
    // Empty comments: the line ends in the blank of column 66.
    EXPECT_EQ(screen.rowText(9), padded("     A VERY LONG HORSE NA[  7  110  -1.5    96 ]  L  x  x  [ 9.8] "));
    EXPECT_EQ(s.row(10), "");
    EXPECT_EQ(layout.ratedCount, 2);
    EXPECT_EQ(layout.promptRow, 18);
    EXPECT_EQ(screen.cursorRow(), 18);
    EXPECT_EQ(screen.cursorCol(), 12);
}

TEST(ResultsTable, OneSecondAfterTheHeadingAfterEachRowAndAtTheEnd) {
    Session s;
    showInFrame(s, test::numberedHorses(3));
    const auto& waits = s.keys.timedWaits();
    ASSERT_EQ(waits.size(), 5u);
    for (const auto& w : waits) {
        EXPECT_EQ(w.lengthMs, 1000);
        EXPECT_FALSE(w.endedByKey);
    }
    // Each pause showed the table up to the row just printed.
    int shownRows = -1;
    for (const Screen& frame : s.display.frames()) {
        if (frame.rowText(7) != padded(headingRule)) continue;
        int rows = 0;
        while (rows < 3 && frame.rowText(8 + rows).find("HORSE") != std::string::npos) ++rows;
        if (rows != shownRows) {
            EXPECT_EQ(rows, shownRows + 1) << "rows appear one at a time";
            shownRows = rows;
        }
    }
    EXPECT_EQ(shownRows, 3);
}

TEST(ResultsTable, AKeyCutsTheRunningPauseShort) {
    Session s;
    s.pressDuringPause('x');
    showInFrame(s, test::numberedHorses(2));
    const auto& waits = s.keys.timedWaits();
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_TRUE(waits[0].endedByKey);
    // The key stays queued, so it does not end the pauses after it.
    for (std::size_t i = 1; i < waits.size(); ++i) {
        EXPECT_FALSE(waits[i].endedByKey);
        EXPECT_EQ(waits[i].lengthMs, 1000);
    }
    EXPECT_EQ(s.row(9), "     HORSE 2                2    0  +0.0     0    n         70.2");
}

struct LayoutCase {
    int horses;
    int headingRow;
    int firstRow;
    int promptRow;
    bool wholeScreen;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.horses << " horses"; }

class ResultsTableLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ResultsTableLayout, RowsAndQuestionRow) {
    const LayoutCase c = GetParam();
    Session s;
    drawBannerFrame(s.console);
    const Screen framed = s.console.screen();
    const ResultsLayout layout = showResultsTable(s.console, test::numberedHorses(c.horses));
    if (!c.wholeScreen) {
        for (const int r : {1, 2, 3, 4, 20, 21, 22, 23, 24, 25})
            EXPECT_EQ(s.console.screen().rowText(r), framed.rowText(r)) << "the frame stays, row " << r;
    }
    EXPECT_EQ(layout.ratedCount, c.horses);
    EXPECT_EQ(layout.promptRow, c.promptRow);
    EXPECT_EQ(s.console.screen().cursorRow(), c.promptRow);
    EXPECT_EQ(s.console.screen().cursorCol(), 12);
    EXPECT_EQ(s.console.screen().viewTop(), c.wholeScreen ? 1 : 5);
    EXPECT_EQ(s.console.screen().viewBottom(), c.wholeScreen ? 25 : 19);

    // The whole screen is cleared first; inside the frame only its rows are.
    for (int r = c.wholeScreen ? 1 : 5; r < c.headingRow; ++r) EXPECT_EQ(s.row(r), "") << "row " << r;
    EXPECT_EQ(s.row(c.headingRow + 1), headingNames.substr(0, headingNames.find_last_not_of(' ') + 1));
    // Entry order, one row each, nothing after the last until the question row.
    for (int i = 1; i <= c.horses; ++i) {
        const std::string name = "HORSE " + std::to_string(i);
        EXPECT_EQ(s.row(c.firstRow + i - 1).substr(0, 5 + name.size()), "     " + name) << "horse " << i;
    }
    const int lastRow = c.firstRow + c.horses - 1;
    for (int r = lastRow + 1; r <= (c.wholeScreen ? 25 : 19); ++r) EXPECT_EQ(s.row(r), "") << "row " << r;
    EXPECT_EQ(s.keys.timedWaits().size(), static_cast<std::size_t>(c.horses + 2));
}

INSTANTIATE_TEST_SUITE_P(HorseCounts, ResultsTableLayout,
                         testing::Values(LayoutCase{1, 5, 8, 18, false}, LayoutCase{10, 5, 8, 18, false},
                                         LayoutCase{11, 1, 4, 23, true}, LayoutCase{15, 1, 4, 23, true}),
                         [](const auto& tested) { return std::to_string(tested.param.horses) + "Horses"; });

struct RowCase {
    const char* what;
    HorseRow row;
    std::string shown;  // the screen row, trailing blanks kept up to column 66
};

// Test names and failure messages show what a case is, not its bytes.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.what; }

HorseRow changed(HorseRow row, void (*change)(HorseRow&)) {
    change(row);
    return row;
}

class ResultsTableRow : public testing::TestWithParam<RowCase> {};

TEST_P(ResultsTableRow, PiecesInTheirColumns) {
    const RowCase& c = GetParam();
    Session s;
    HorseTable table;
    table.row(1) = c.row;
    table.horseCount = 1;
    showInFrame(s, table);
    EXPECT_EQ(s.console.screen().rowText(8), padded(c.shown)) << c.what;
}

const HorseRow plain = test::riverLantern();

INSTANTIATE_TEST_SUITE_P(
    Pieces, ResultsTableRow,
    testing::Values(RowCase{"name of 25 characters is cut to 20",
                            changed(plain, [](HorseRow& r) { r.name = "ABCDEFGHIJKLMNOPQRSTUVWXY"; }),
                            "     ABCDEFGHIJKLMNOPQRST  85   72  +2.5   104    +  n  -   23.6  ig,w,"},
                    RowCase{"short name padded: the mark stays in column 26",
                            changed(plain,
                                    [](HorseRow& r) {
                                        r.name = "AB";
                                        r.figures.ratingInBrackets = true;
                                    }),
                            "     AB                  [ 85   72  +2.5   104 ]  +  n  -   23.6  ig,w,"},
                    RowCase{"empty Rec, RL, Str and comments",
                            changed(plain,
                                    [](HorseRow& r) {
                                        r.figures.rec = Rec::unrated;
                                        r.figures.rl = ShapeMark::unrated;
                                        r.figures.str = ShapeMark::unrated;
                                        r.figures.comments.clear();
                                    }),
                            "     RIVER LANTERN         85   72  +2.5   104              23.6 "},
                    RowCase{"AvgClass 0 prints +0.0", changed(plain, [](HorseRow& r) { r.figures.avgClass = 0; }),
                            "     RIVER LANTERN         85   72  +0.0   104    +  n  -   23.6  ig,w,"},
                    RowCase{"negative AvgClass", changed(plain, [](HorseRow& r) { r.figures.avgClass = -0.25f; }),
                            "     RIVER LANTERN         85   72  -0.3   104    +  n  -   23.6  ig,w,"},
                    RowCase{"ESI too wide shifts the rest right",
                            changed(plain, [](HorseRow& r) { r.figures.esi = 1000; }),
                            "     RIVER LANTERN        %1000   72  +2.5   104    +  n  -   23.6  ig,w,"},
                    RowCase{"AvgClass and Ability Time too wide",
                            changed(plain,
                                    [](HorseRow& r) {
                                        r.figures.avgClass = 12.3f;
                                        r.figures.abilityTime = 123.4f;
                                    }),
                            "     RIVER LANTERN         85   72  %+12.3   104    +  n  -   %123.4  ig,w,"},
                    RowCase{"negative ESI and FSI, a PCR of one digit",
                            changed(plain,
                                    [](HorseRow& r) {
                                        r.figures.esi = -5;
                                        r.figures.fsi = -12;
                                        r.figures.pcr = 7;
                                    }),
                            "     RIVER LANTERN         -5  -12  +2.5     7    +  n  -   23.6  ig,w,"},
                    RowCase{"Ability Time with a leading zero and brackets",
                            changed(plain,
                                    [](HorseRow& r) {
                                        r.figures.abilityInBrackets = true;
                                        r.figures.abilityTime = 0.5f;
                                    }),
                            "     RIVER LANTERN         85   72  +2.5   104    +  n  -  [ 0.5] ig,w,"}),
    [](const auto& tested) { return "Case" + std::to_string(tested.index); });

}  // namespace
}  // namespace zeltran
