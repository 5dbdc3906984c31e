// The tote board file: its lines read by the header's names, matched to a
// card's horses by race number and name, and each refusal naming its line.
#include "stats/tote_board.hpp"

#include <gtest/gtest.h>

namespace zeltran {
namespace {

// Both races have a LANTERN, so a name alone does not settle the horse, and the race numbers 3 and
// 5 differ from the positions 0 and 1. Neither LANTERN has a morning line.
std::vector<StatsRace> card() {
    std::vector<StatsRace> races(2);
    races[0].raceNumber = 3;
    races[1].raceNumber = 5;
    for (const char* name : {"LANTERN", "ROUTER"}) races[0].horses.emplace_back().name = name;
    for (const char* name : {"BLUE COMET", "LANTERN"}) races[1].horses.emplace_back().name = name;
    races[0].horses[1].morningLine = 8.0;
    races[1].horses[0].morningLine = 3.5;
    return races;
}

// The columns come in another order than race, horse, odds, one name is quoted, two are in small
// letters and one price has spaces around it. As odds to one, 5-2 is 2.5, 9/5 is 1.8 and even is
// 1.0.
TEST(ToteBoard, EachHorsesOddsByRaceAndNameInPlaceOfTheMorningLine) {
    const Outcome<std::vector<ToteLine>> board =
        readToteBoard("horse,odds,race\r\nLantern,5-2,3\r\n\"BLUE COMET\", 9/5 ,5\r\nlantern,even,5\r\n");
    ASSERT_TRUE(board) << *board.problem();
    std::vector<StatsRace> races = card();
    const Outcome<int> matched = applyToteBoard(*board, races);
    ASSERT_TRUE(matched) << *matched.problem();
    EXPECT_EQ(*matched, 3);
    EXPECT_EQ(races[0].horses[0].publicOdds(), 2.5);
    EXPECT_EQ(races[0].horses[1].publicOdds(), 8.0);  // not on the board: its morning line
    EXPECT_EQ(races[1].horses[0].publicOdds(), 1.8);  // the board before the morning line
    EXPECT_EQ(races[1].horses[1].publicOdds(), 1.0);
    // The board's odds are kept beside the morning line and do not overwrite it; publicOdds()
    // chooses between them.
    EXPECT_EQ(races[1].horses[0].morningLine, 3.5);
}

TEST(ToteBoard, ARefusalNamesItsLineAndGivesNoHorseOdds) {
    const std::string header = "race,horse,odds\r\n";
    const std::string good = "3,LANTERN,5-2\r\n";
    const struct {
        std::string file;
        std::string problem;
    } unread[] = {
        {"", "line 1: no header line (race,horse,odds)"},
        {"race,horse\r\n", "line 1: the header has no column odds (race,horse,odds)"},
        {"race,horse,odds,track\r\n", "line 1: \"track\" is no column of a tote file (race,horse,odds)"},
        {"race,race,odds\r\n", "line 1: the header names the column race twice"},
        {header + good + "x,ROUTER,3\r\n", "line 3: \"x\" is no race number"},
        {header + good + "0,ROUTER,3\r\n", "line 3: \"0\" is no race number"},
        {header + good + "3,,3\r\n", "line 3: no horse named"},
        {header + good + "3,ROUTER,5-0\r\n", "line 3: the odds of ROUTER are \"5-0\": Odds cannot be to nothing (5-0)"},
        {header + good + "3,ROUTER,\r\n",
         "line 3: the odds of ROUTER are \"\": Type the odds as the tote shows them: 5-2, 5/2, 2.50, 7 or even"},
        {header + good + "3,lantern,3\r\n", "line 3: LANTERN of race 3 has a line already, line 2"},
        {header + good + "3,ROUTER\r\n", "line 3: 2 cells where the header has 3"},
    };
    for (const auto& c : unread) EXPECT_EQ(readToteBoard(c.file).problem(), c.problem) << c.file;

    const struct {
        std::string lines;
        std::string problem;
    } unmatched[] = {
        {"4,LANTERN,3\r\n", "line 3: the card has no race 4"},
        {"3,BLUE COMET,3\r\n", "line 3: no rated horse BLUE COMET in race 3 of the card"},
    };
    // These files read well by themselves and are refused only against the card.
    for (const auto& c : unmatched) {
        const Outcome<std::vector<ToteLine>> board = readToteBoard(header + good + c.lines);
        ASSERT_TRUE(board) << *board.problem();
        std::vector<StatsRace> races = card();
        EXPECT_EQ(applyToteBoard(*board, races).problem(), c.problem);
        EXPECT_EQ(races[0].horses[0].toteOdds, std::nullopt) << "the good line before gave nothing";
    }
    // Two horses of one race with the same name are refused even when the file has a single line
    // for them, as it could mean either.
    std::vector<StatsRace> twins = card();
    twins[0].horses[1].name = "LANTERN";
    EXPECT_EQ(applyToteBoard(*readToteBoard(header + good), twins).problem(),
              "line 2: 2 rated horses of race 3 are named LANTERN: the tote file cannot tell them apart");
}

}  // namespace
}  // namespace zeltran
