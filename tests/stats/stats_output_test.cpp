/*
 * Checks the CSV and the plain text written from one set of figure statistics. Most tests follow
 * the same path: handWorkedLibrary gives six races, figureStats tallies them, and statsCsv or
 * statsText writes the tally, compared with strings worked out by hand. Variations go in at one of
 * two points: missing finishes or payoffs are set on a copy of the races before the tally, while
 * huge counts are set on the tally itself. Wording, rounding and spacing are compared to the
 * letter, so a change to any of them shows up here. The bar drawing is tested on its own at the
 * end.
 */
#include <gtest/gtest.h>

#include "hand_worked_library.hpp"
#include "stats/stats_csv.hpp"
#include "stats/stats_text.hpp"
#include "support/columns.hpp"

namespace zeltran {
namespace {

using test::columns;
using test::handWorkedLibrary;

// Each line, the last one too, has to end in CRLF, as the next one starts two characters after the
// end found. The closing CRLF of the text adds no empty line, so lines.back() is the last row.
std::vector<std::string> csvLines(const std::string& csv) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Seven starters of rank 1 in PCR over six races means that a race can have two horses on the same
// rank.
TEST(StatsCsv, HeaderAndRowsAsTheSpreadsheetGetsThem) {
    const std::vector<std::string> lines = csvLines(statsCsv(figureStats(handWorkedLibrary())));
    // The 46 rows are five figures of three ranks, each as all, bracketed and not bracketed, and
    // the single row of Top2Figures: 5 x 3 x 3 + 1.
    ASSERT_EQ(lines.size(), 1u + 46);
    EXPECT_EQ(lines[0],
              "figure,rank,bracketed,starters,winners,win_pct,win_pct_low,win_pct_high,impact_value,roi,"
              "place_roi,show_roi");
    // Figures no horse has leave their numbers empty.
    EXPECT_EQ(lines[1], "ESI,1,all,0,0,,,,,,,");
    const auto has = [&](const std::string& row) { return std::find(lines.begin(), lines.end(), row) != lines.end(); };
    // 3 winners of 7 are 42.9%, and the impact value divides that by 28.0%, the same share that
    // turns 100% into 3.57 in the next row. An ROI of 0.271 is $17.80 back on seven $2 bets: 17.80
    // / 14 - 1.
    EXPECT_TRUE(has("PCR,1,all,7,3,42.9,15.8,75.0,1.53,0.271,0.643,0.450"));
    EXPECT_TRUE(has("PCR,2,yes,1,1,100.0,20.7,100.0,3.57,5.300,2.000,1.100"));
    // No winner still leaves a range: the bounds are those of a 95% Wilson interval, 3.84 / (6 +
    // 3.84) = 39.0% for 0 of 6. An ROI of -1.000 is every dollar lost, unlike the empty cell of a
    // figure without starters.
    EXPECT_TRUE(has("PCR,3,all,6,0,0.0,0.0,39.0,0.00,-1.000,-0.667,0.440"));
    EXPECT_TRUE(has("AbilityTime,1,all,2,1,50.0,9.5,90.5,1.79,0.600,-0.100,0.350"));
    EXPECT_EQ(lines.back(), "Top2Figures,1,all,1,1,100.0,20.7,100.0,3.57,2.200,0.800,0.400");
}

// Width is measured by columns() and not by size(), since a block of a bar is one column but three
// bytes in UTF-8.
TEST(StatsText, FitsEightyColumnsAndSaysHowFewRacesItRestsOn) {
    const std::vector<std::string> text = statsText(figureStats(handWorkedLibrary()), "every race");
    for (const std::string& line : text) EXPECT_LE(columns(line), 80u) << line;
    EXPECT_EQ(text[1], "Only 6 races with results: too few for these figures to mean much (30 or more).");
    // The 24.7% averages 1 / starters race by race; 6 races over 25 starters would give 24.0%.
    EXPECT_NE(std::find(text.begin(), text.end(), "A random pick would have won 24.7% (1 / starters, 25 starters)."),
              text.end());
    EXPECT_NE(std::find(text.begin(), text.end(), "Races whose winner was not rated: 1   Scratches left out: 1"),
              text.end());
}

// After the figures' tables, whose columns and bars stay as they were: the
// place and show returns by figure and rank, all, [ ] and no [ ] in pairs.
TEST(StatsText, PlaceAndShowReturnsInATableOfTheirOwn) {
    const std::vector<std::string> text = statsText(figureStats(handWorkedLibrary()), "every race");
    const auto at = std::find(text.begin(), text.end(),
                              "Place and show ROI: net per dollar on a $2 place bet (paid for 1st or 2nd)");
    // Has to stop the test when the heading is missing, as the next checks step back from it and
    // the last one reads on from it.
    ASSERT_NE(at, text.end());
    EXPECT_EQ(*(at - 1), "");
    // The line before the gap is the last row of the win tables, 1 winner of 1: its bar is full,
    // 20 cells for 100%.
    EXPECT_EQ(*(at - 2),
              "   1 all         1      1 100.0  20.7-100.0  3.57  2.200  \u2588\u2588\u2588\u2588"
              "\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588"
              "\u2588\u2588\u2588");
    // Cells without a figure stay blank, and no row has spaces after its last number. The all
    // column weighs its two parts by their starts: for PCR rank 2, one bracketed start at 2.000
    // and four others at 0.325 give 3.300 / 5 = 0.660. Its show return rests on one start fewer,
    // (1.100 + 3 x 0.667) / 4 = 0.775, because of the race left out.
    const std::vector<std::string> expected = {
        "Place and show ROI: net per dollar on a $2 place bet (paid for 1st or 2nd)",
        "and a $2 show bet (1st, 2nd or 3rd), by rank.",
        "Show returns leave out 1 race whose show payoffs were not all typed.",
        "                      all           [ ]         no [ ]",
        "Figure      Rank  Place   Show  Place   Show  Place   Show",
        "ESI            1",
        "               2",
        "               3",
        "FSI            1",
        "               2",
        "               3",
        "AvgClass       1",
        "               2",
        "               3",
        "PCR            1  0.643  0.450                0.643  0.450",
        "               2  0.660  0.775  2.000  1.100  0.325  0.667",
        "               3 -0.667  0.440               -0.667  0.440",
        "AbilityTime    1 -0.100  0.350               -0.100  0.350",
        "               2",
        "               3  1.100  0.500                1.100  0.500",
        "Top2Figures    1  0.800  0.400",
    };
    EXPECT_EQ(std::vector<std::string>(at, text.end()), expected);

    // No race with place or show payoffs: the races left out are said, and
    // no table of empty cells follows.
    std::vector<StatsRace> races = handWorkedLibrary();
    // The win payoffs stay, so only the place and show part of the text loses its numbers.
    for (StatsRace& race : races) {
        for (StatsHorse& h : race.horses) {
            h.placeCents.reset();
            h.showCents.reset();
        }
    }
    const std::vector<std::string> none = statsText(figureStats(races), "every race");
    // Comparing the last four lines up to the end of the text is what shows that no table follows
    // them.
    EXPECT_EQ(std::vector<std::string>(none.end() - 4, none.end()),
              (std::vector<std::string>{"Place and show ROI: net per dollar on a $2 place bet (paid for 1st or 2nd)",
                                        "and a $2 show bet (1st, 2nd or 3rd), by rank.",
                                        "Place returns leave out 6 races whose place payoffs were not all typed.",
                                        "Show returns leave out 6 races whose show payoffs were not all typed."}));
}

TEST(StatsText, NoResultsYetSaysHowToBringThemOnTheSamePage) {
    const std::vector<std::string> text = statsText(figureStats({}), "every race");
    const std::vector<std::string> expected = {
        "What the figures have been worth: 0 races with results, every race",
        "No race has results yet: type them with --results,",
        "or bring them with --import-results.",
    };
    EXPECT_EQ(text, expected);
    // Races with results that the choice of races left out: said so, not
    // that there are no results.
    EXPECT_EQ(statsText(figureStats({}), "NOPE", 3000),
              (std::vector<std::string>{"What the figures have been worth: 0 races with results, NOPE",
                                        "None of the library's 3,000 races with results is one of these."}));
    // The third argument is the library's count of races with results before the choice of races.
    // One race takes a wording of its own, not just a singular noun.
    EXPECT_EQ(statsText(figureStats({}), "routes", 1).back(), "The library's 1 race with results is not one of these.");
}

// The heading takes 55 columns up to its comma, so even the 48 columns of the dated scope do not
// fit beside it within 80.
TEST(StatsText, ALongScopeGoesOnLinesOfItsOwn) {
    const FigureStats stats = figureStats(handWorkedLibrary());
    const std::string track(90, 'X');
    std::vector<std::string> text = statsText(stats, track + ", sprints");
    EXPECT_EQ(text[0], "What the figures have been worth: 6 races with results,");
    // A part of the scope too long for a line is cut to 77 columns and three dots, 80 in all; the
    // part after the comma moves to the next line.
    EXPECT_EQ(text[1], std::string(77, 'X') + "...");
    EXPECT_EQ(text[2], "sprints");
    // The dates in full make a scope long: it reads on, with no "Of".
    text = statsText(stats, "SARATOGA, sprints, from 08/14/1924 to 12/31/2026");
    EXPECT_EQ(text[0], "What the figures have been worth: 6 races with results,");
    EXPECT_EQ(text[1], "SARATOGA, sprints, from 08/14/1924 to 12/31/2026");
}

TEST(StatsText, IncompleteRacesOnALineOfTheirOwnAndOneRaceInTheSingular) {
    std::vector<StatsRace> races = handWorkedLibrary();
    // A missing finish takes the whole race out of the count, 6 to 5, while a missing winner's
    // payoff leaves the race in and only takes it out of the returns.
    races[0].horses[3].finish.reset();
    races[1].horses[1].winCents.reset();  // race 2's winner paid, but nobody typed it
    std::vector<std::string> text = statsText(figureStats(races), "every race");
    EXPECT_EQ(text[0], "What the figures have been worth: 5 races with results, every race");
    EXPECT_EQ(text[1], "1 race with incomplete results left out");
    EXPECT_NE(std::find(text.begin(), text.end(), "Returns leave out 1 race whose winner's payoff was not typed."),
              text.end());
    // With race 1 already incomplete, races 3 and 5 make three. Race 2 lacks only a payoff and is
    // not among them.
    races[2].horses[0].finish.reset();
    races[4].horses[0].finish.reset();
    text = statsText(figureStats(races), "every race");
    EXPECT_EQ(text[1], "3 races with incomplete results left out");
}

TEST(StatsText, OnlyIncompleteRacesSayWhatTheyLack) {
    std::vector<StatsRace> races = {handWorkedLibrary()[0]};
    races[0].horses[3].finish.reset();
    EXPECT_EQ(statsText(figureStats(races), "every race"),
              (std::vector<std::string>{"What the figures have been worth: 0 races with results, every race",
                                        "1 race with incomplete results left out",
                                        "A race counts once each of its rated horses has a finish or a scratch:",
                                        "type the rest with --results, or bring them with --import-results."}));
    // The same race with its finishes complete counts, and takes the warning in the singular.
    EXPECT_EQ(statsText(figureStats({handWorkedLibrary()[0]}), "every race")[1],
              "Only 1 race with results: too few for these figures to mean much (30 or more).");
}

// A library far larger than make test builds: its counts fed to the text
// keep every line within 80 columns and every column apart.
TEST(StatsText, CountsOfAHugeLibraryKeepToEightyColumns) {
    // The counts are overwritten after the tally, so they need not agree with each other or with
    // the rates; only their width matters here.
    FigureStats stats = figureStats(handWorkedLibrary());
    stats.races = 1'000'000;
    stats.incompleteRaces = 250'000;
    stats.unratedWinnerRaces = 40'000;
    stats.scratches = 2'345'678;
    stats.fieldStarters = 9'999'999;
    stats.racesWithoutPayoff = 123'456;
    for (RankLine& line : stats.lines) {
        line.starters = 9'999'999;
        line.winners = 4'999'999;
        // $9,999 back on a $2 bet is 9999 / 2 - 1 = 4998.5 net per dollar. Lines without a return
        // keep none, so that blank cells are tried beside the widest numbers.
        if (line.roi) line.roi = 4998.5;  // a $9,999 payoff on one start
        // No bet can lose more than its dollar; the negative value is there to try the width of
        // the minus sign.
        if (line.placeRoi) line.placeRoi = -4998.5;
        if (line.showRoi) line.showRoi = 4998.5;
    }
    const std::vector<std::string> text = statsText(stats, "SARATOGA, sprints, from 08/14/1924 to 12/31/2026");
    for (const std::string& line : text) EXPECT_LE(columns(line), 80u) << line;
    const auto pcr = std::find(text.begin(), text.end(), "PCR, highest first");
    // Each search starts where the one before ended, so this row is PCR's and not that of a figure
    // above. A missing heading leaves the search at the end, which the next check catches.
    const auto row = std::find_if(pcr, text.end(), [](const std::string& l) { return l.rfind("   1 all", 0) == 0; });
    ASSERT_NE(row, text.end());
    // The spaces around the two counts are part of the check: they show that full columns do not
    // run together.
    EXPECT_NE(row->find(" 9,999,999 4,999,999 "), std::string::npos) << *row;
    EXPECT_NE(row->find(" 4998.500"), std::string::npos) << *row;
    const auto place = std::find_if(row, text.end(), [](const std::string& l) { return l.rfind("PCR ", 0) == 0; });
    ASSERT_NE(place, text.end());
    EXPECT_EQ(*place, "PCR            1 -4998.500  4998.500                     -4998.500  4998.500");
}

TEST(StatsText, ThirtyRacesNeedNoWarning) {
    std::vector<StatsRace> races;
    // Five times six races is exactly 30, the least number that needs no warning.
    for (int i = 0; i < 5; ++i) {
        for (const StatsRace& r : handWorkedLibrary()) races.push_back(r);
    }
    const std::vector<std::string> text = statsText(figureStats(races), "every race");
    for (const std::string& line : text) EXPECT_EQ(line.find("too few"), std::string::npos) << line;
}

// The arguments are the value, the value of a full bar and the cells of a full bar. 62.5 of 100 in
// 4 cells is 2.5 cells, two blocks and a half block; 15.625 is 0.625 of a cell, or 5 eighths. A
// short bar is not padded with spaces.
TEST(StatsText, BarsInEighthsOfACell) {
    EXPECT_EQ(blockBar(50, 100, 4), "\u2588\u2588");
    EXPECT_EQ(blockBar(62.5, 100, 4), "\u2588\u2588\u258C");
    EXPECT_EQ(blockBar(15.625, 100, 4), "\u258B");  // 5 eighths
    EXPECT_EQ(blockBar(0, 100, 4), "");
    EXPECT_EQ(blockBar(250, 100, 2), "\u2588\u2588");  // never past its cells
}

}  // namespace
}  // namespace zeltran
