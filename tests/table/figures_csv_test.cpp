#include "table/figures_csv.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "race/records.hpp"

namespace zeltran {
namespace {

RaceCard sprintCard() {
    RaceCard card;
    card.track = "MAPLE DOWNS";
    card.dateText = "06/15/94";
    card.raceNumber = 5;
    card.distanceCode = 4;
    card.furlongs = 6;
    card.distanceText = " (6 furlongs)";
    return card;
}

// A horse of five races and more, rated in full.
HorseRow ratedHorse() {
    HorseRow row;
    row.name = "RIVER LANTERN";
    HorseFigures& r = row.figures;
    r.ratingsWorkedOut = true;
    r.esi = 62;
    r.fsi = 68;
    r.avgClass = 0.4f;
    r.pcr = 125;
    r.rec = Rec::neutral;
    r.rl = ShapeMark::plus;
    r.str = ShapeMark::neutral;
    r.abilityInBrackets = true;
    r.abilityTime = 70.3f;
    return row;
}

struct RowCase {
    const char* name;
    std::function<void(RaceCard&, HorseRow&)> change;
    const char* row;
};
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class FiguresCsvRow : public testing::TestWithParam<RowCase> {};

TEST_P(FiguresCsvRow, HoldsPlainValues) {
    RaceCard card = sprintCard();
    HorseTable table;
    table.row(1) = ratedHorse();
    table.horseCount = 1;
    GetParam().change(card, table.row(1));
    EXPECT_EQ(figuresCsvRows(card, table, 1), std::string(GetParam().row) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FiguresCsvRow,
    testing::Values(
        RowCase{"AsTheTableShowsThem", [](RaceCard&, HorseRow&) {},
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,RIVER LANTERN,62,68,+0.4,125,no,n,+,n,70.3,70.6,yes,"},
        RowCase{"ARouteTimeInSecondsIsTheWholeMile",
                [](RaceCard& c, HorseRow& h) {
                    c.distanceCode = 10;
                    c.distanceText = " (1-1/16 miles)";
                    h.figures.abilityTime = 35.0f;
                },
                "MAPLE DOWNS,06/15/94,5,1-1/16 miles,1,RIVER LANTERN,62,68,+0.4,125,no,n,+,n,35.0,95.0,yes,"},
        // Fewer than 3 races: no ratings were worked out, so no 0s either.
        RowCase{"TooFewRacesLeaveTheRatingsEmpty",
                [](RaceCard&, HorseRow& h) {
                    h.figures = HorseFigures{};
                    h.figures.ratingInBrackets = true;
                    h.figures.rec = Rec::plus;
                    h.figures.abilityTime = 72.4f;
                    h.figures.comments = "w,";
                },
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,RIVER LANTERN,,,,,yes,+,,,72.4,72.8,no,\"w,\""},
        RowCase{"RatingsOfZeroWorkedOutAreZero",
                [](RaceCard&, HorseRow& h) {
                    h.figures.esi = 0;
                    h.figures.avgClass = 0;
                },
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,RIVER LANTERN,0,68,+0.0,125,no,n,+,n,70.3,70.6,yes,"},
        // The table marks a figure too wide for its column with %; the cell
        // holds the figure.
        RowCase{"OverflowedFiguresWithoutTheirMark",
                [](RaceCard&, HorseRow& h) {
                    h.figures.esi = 10000;
                    h.figures.fsi = -100;
                    h.figures.avgClass = 12.0f;
                    h.figures.pcr = 1000;
                    h.figures.abilityTime = 123.4f;
                },
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,RIVER LANTERN,10000,-100,+12.0,1000,no,n,+,n,123.4,123.8,yes,"},
        RowCase{"NegativeFiguresAreNumbersNotFormulas",
                [](RaceCard&, HorseRow& h) {
                    h.figures.esi = -5;
                    h.figures.avgClass = -12.3f;
                    h.figures.abilityTime = -15.2f;
                },
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,RIVER LANTERN,-5,68,-12.3,125,no,n,+,n,-15.2,-15.4,yes,"},
        RowCase{"AFormulaForAName", [](RaceCard&, HorseRow& h) { h.name = "=2+3"; },
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,'=2+3,62,68,+0.4,125,no,n,+,n,70.3,70.6,yes,"},
        RowCase{"ACommandForAName", [](RaceCard&, HorseRow& h) { h.name = "=CMD|' /C CALC'!A0"; },
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,'=CMD|' /C CALC'!A0,62,68,+0.4,125,no,n,+,n,70.3,70.6,yes,"},
        RowCase{"ATrackAndANameThatStartLikeFormulas",
                [](RaceCard& c, HorseRow& h) {
                    c.track = "-1+1";
                    h.name = "@SUM(A1)";
                },
                "'-1+1,06/15/94,5,6 furlongs,1,'@SUM(A1),62,68,+0.4,125,no,n,+,n,70.3,70.6,yes,"},
        RowCase{"APlusAndAQuotedCommentThatStartLikeFormulas",
                [](RaceCard&, HorseRow& h) {
                    h.name = "+SMITH, JR";
                    h.figures.comments = "=1,";
                },
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,\"'+SMITH, JR\",62,68,+0.4,125,no,n,+,n,70.3,70.6,yes,\"'=1,\""},
        RowCase{"AFormulaSignInsideANameIsText", [](RaceCard&, HorseRow& h) { h.name = "A=B"; },
                "MAPLE DOWNS,06/15/94,5,6 furlongs,1,A=B,62,68,+0.4,125,no,n,+,n,70.3,70.6,yes,"}));

}  // namespace
}  // namespace zeltran
