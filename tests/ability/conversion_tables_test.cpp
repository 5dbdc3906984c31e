#include "ability/conversion_tables.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "race/race_time.hpp"

namespace zeltran {
namespace {

Decimal d(const char* text) { return Decimal::parse(text); }
Decimal typed(float value) { return toSecFifths(Decimal::ofSingle(value)); }

// The table's value for the end time, or the end time itself when no key matches.
Decimal sixFurlongEquivalent(std::int16_t distanceCode, Decimal endTime) {
    return sixFurlongValue(distanceCode, endTime).value_or(endTime);
}

// The tables as printed: a row per whole second of the key, a column per
// fifths digit, "" where the key is not in the table.
struct GridRow {
    int seconds;
    std::array<const char*, 5> cells;
};

struct Grid {
    std::int16_t code;
    std::size_t rows;
    const char* firstKey;
    const char* lastKey;
    std::vector<GridRow> grid;
};

const std::vector<Grid>& grids() {
    static const std::vector<Grid> all = {
        {2,
         26,
         "57.2",
         "62.2",
         {
             {57, {"", "", "69.3", "70.0", "70.2"}},
             {58, {"70.3", "70.4", "71.0", "71.1", "71.2"}},
             {59, {"71.3", "71.4", "72.1", "72.2", "72.3"}},
             {60, {"72.4", "73.0", "73.1", "73.3", "73.4"}},
             {61, {"74.1", "74.2", "74.3", "74.4", "75.0"}},
             {62, {"75.1", "75.2", "75.4", "", ""}},
         }},
        {3,
         31,
         "63.2",
         "69.2",
         {
             {63, {"", "", "69.2", "69.3", "69.4"}},
             {64, {"70.1", "70.2", "70.3", "70.4", "71.0"}},
             {65, {"71.1", "71.2", "71.3", "71.4", "72.1"}},
             {66, {"72.2", "72.3", "72.4", "73.0", "73.1"}},
             {67, {"73.3", "73.4", "74.0", "74.1", "74.2"}},
             {68, {"74.3", "74.4", "75.0", "75.1", "75.2"}},
             {69, {"75.3", "75.4", "76.0", "", ""}},
         }},
        {5,
         38,
         "75.3",
         "83.0",
         {
             {75, {"", "", "", "69.2", "69.3"}},
             {76, {"69.4", "70.0", "70.1", "70.2", "70.2"}},
             {77, {"70.3", "70.4", "71.0", "71.0", "71.1"}},
             {78, {"71.2", "71.3", "71.4", "72.0", "72.1"}},
             {79, {"72.2", "72.3", "72.4", "73.0", "73.1"}},
             {80, {"73.2", "73.3", "73.4", "74.0", "74.1"}},
             {81, {"74.2", "74.3", "74.4", "74.4", "75.0"}},
             {82, {"75.1", "75.2", "75.3", "75.4", "76.0"}},
             {83, {"76.0", "", "", "", ""}},
         }},
        {6,
         42,
         "81.4",
         "90.0",
         {
             {81, {"", "", "", "", "69.2"}},
             {82, {"69.3", "69.4", "70.0", "70.1", "70.2"}},
             {83, {"70.2", "70.3", "70.4", "70.4", "71.0"}},
             {84, {"71.0", "71.1", "71.2", "71.2", "71.4"}},
             {85, {"72.0", "72.1", "72.2", "72.2", "72.3"}},
             {86, {"72.4", "72.4", "73.0", "73.1", "73.2"}},
             {87, {"73.3", "73.4", "74.0", "74.1", "74.2"}},
             {88, {"74.2", "74.3", "74.4", "74.4", "75.0"}},
             {89, {"75.1", "75.2", "75.3", "75.4", "76.0"}},
             {90, {"76.0", "", "", "", ""}},
         }},
    };
    return all;
}

Decimal keyOf(int seconds, int digit) { return Decimal::fromInt(seconds) + Decimal::fromTenPower(digit, 1); }

class SixFurlongGridTest : public testing::TestWithParam<std::size_t> {
protected:
    const Grid& grid() const { return grids()[GetParam()]; }
};

TEST_P(SixFurlongGridTest, EveryCellMapsAndEveryDashPassesThrough) {
    const Grid& g = grid();
    std::size_t cells = 0;
    for (const GridRow& row : g.grid) {
        for (int digit = 0; digit < 5; ++digit) {
            const Decimal key = keyOf(row.seconds, digit);
            const std::string cell = row.cells[static_cast<std::size_t>(digit)];
            const Decimal expected = cell.empty() ? key : d(cell.c_str());
            EXPECT_EQ(sixFurlongEquivalent(g.code, key), expected) << "code " << g.code << " key " << key.toString();
            if (!cell.empty()) ++cells;
        }
    }
    EXPECT_EQ(cells, g.rows);
}

TEST_P(SixFurlongGridTest, RowsRunInOrderFromTheFirstKeyToTheLast) {
    const Grid& g = grid();
    const auto table = sixFurlongTable(g.code);
    ASSERT_EQ(table.size(), g.rows);
    EXPECT_EQ(Decimal::fromInt(table.front().keyFifths), secFifthsToSeconds(d(g.firstKey)) * 5);
    EXPECT_EQ(Decimal::fromInt(table.back().keyFifths), secFifthsToSeconds(d(g.lastKey)) * 5);
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].keyFifths, table[i].keyFifths);
    // Just outside either end nothing matches.
    const Decimal before = secondsToSecFifths(secFifthsToSeconds(d(g.firstKey)) - Decimal::fromTenPower(2, 1));
    const Decimal after = secondsToSecFifths(secFifthsToSeconds(d(g.lastKey)) + Decimal::fromTenPower(2, 1));
    EXPECT_EQ(sixFurlongEquivalent(g.code, before), before);
    EXPECT_EQ(sixFurlongEquivalent(g.code, after), after);
}

TEST_P(SixFurlongGridTest, EveryValueLiesInTheSixFurlongBand) {
    for (const TimeRow& row : sixFurlongTable(grid().code)) {
        EXPECT_GE(row.valueFifths, 69 * 5 + 2);
        EXPECT_LE(row.valueFifths, 76 * 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, SixFurlongGridTest, testing::Range<std::size_t>(0, 4),
                         [](const testing::TestParamInfo<std::size_t>& tested) {
                             return "code" + std::to_string(grids()[tested.param].code);
                         });

struct LookUpCase {
    std::int16_t code;
    float typedTime;
    const char* result;
};

void PrintTo(const LookUpCase& c, std::ostream* out) { *out << "code " << c.code << ", " << c.typedTime; }

class SixFurlongLookUpTest : public testing::TestWithParam<LookUpCase> {};

// From the time as typed, through the exact decimal and the minutes.
TEST_P(SixFurlongLookUpTest, FromTheTypedTime) {
    const LookUpCase& c = GetParam();
    EXPECT_EQ(sixFurlongEquivalent(c.code, typed(c.typedTime)).toString(), c.result)
        << "code " << c.code << " typed " << c.typedTime;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SixFurlongLookUpTest,
    testing::Values(LookUpCase{2, 57.2f, "69.3"}, LookUpCase{2, 62.2f, "75.4"}, LookUpCase{2, 57.1f, "57.1"},
                    LookUpCase{2, 62.3f, "62.3"},                                // no key: the time stands
                    LookUpCase{2, 60.2f, "73.1"}, LookUpCase{2, 60.3f, "73.3"},  // 73.2 is skipped
                    LookUpCase{2, 100.2f, "73.1"},                               // 1:00 2/5 is 60.2
                    LookUpCase{3, 103.2f, "69.2"}, LookUpCase{3, 63.2f, "69.2"},
                    LookUpCase{3, 69.2f, "76"},  // a value is never looked up again
                    LookUpCase{3, 104.3f, "70.4"}, LookUpCase{6, 128.1f, "74.3"}, LookUpCase{5, 76.3f, "70.2"},
                    LookUpCase{5, 76.4f, "70.2"}, LookUpCase{5, 82.4f, "76"}, LookUpCase{5, 83.0f, "76"},
                    LookUpCase{5, 82.0f, "75.1"}, LookUpCase{6, 82.0f, "69.3"},  // shared keys, own values
                    LookUpCase{5, 81.4f, "75"}, LookUpCase{6, 81.4f, "69.2"}, LookUpCase{5, 83.0f, "76"},
                    LookUpCase{6, 83.0f, "70.2"}, LookUpCase{6, 84.4f, "71.4"},   // 71.3 is skipped
                    LookUpCase{4, 72.3f, "72.3"}, LookUpCase{4, 112.3f, "72.3"},  // 6 furlongs has no table
                    LookUpCase{1, 57.2f, "57.2"}, LookUpCase{7, 82.0f, "82"}, LookUpCase{14, 82.0f, "82"},
                    LookUpCase{0, 57.2f, "57.2"}, LookUpCase{-3, 57.2f, "57.2"}));

TEST(SixFurlongEquivalent, KeysMatchOnWholeFifths) {
    // An unchecked fifths digit counts on: 60.7 is 61.2.
    EXPECT_EQ(sixFurlongEquivalent(2, d("60.7")), d("74.3"));
    EXPECT_EQ(sixFurlongEquivalent(2, d("57.9")), d("71.2"));  // 58.4
    // A time between two fifths matches nothing and stands.
    EXPECT_EQ(sixFurlongEquivalent(2, d("57.25")), d("57.25"));
    EXPECT_EQ(sixFurlongEquivalent(3, d("63.200001")), d("63.200001"));
    // Far outside any table, still no fault.
    EXPECT_EQ(sixFurlongEquivalent(2, d("1e24")), d("1e24"));
    EXPECT_EQ(sixFurlongEquivalent(2, d("-60.2")), d("-60.2"));
}

TEST(SixFurlongTable, OnlyFourCodesHaveATable) {
    for (std::int16_t code : std::initializer_list<std::int16_t>{-1, 0, 1, 4, 7, 8, 13, 14, 15})
        EXPECT_TRUE(sixFurlongTable(code).empty()) << code;
}

TEST(RouteAllowance, ThirteenPointTwoSecondsAFurlongPastTheMile) {
    const std::array<const char*, 7> allowances = {"0", "2.4", "4.2", "6.6", "13.2", "19.8", "26.4"};
    for (std::int16_t code = 7; code <= 13; ++code)
        EXPECT_EQ(routeAllowance(code), d(allowances[static_cast<std::size_t>(code - 7)])) << code;
    for (std::int16_t code : std::initializer_list<std::int16_t>{-1, 0, 1, 4, 6, 14, 15})
        EXPECT_EQ(routeAllowance(code), Decimal()) << code;
}

TEST(MileEquivalent, SubtractsTheAllowanceInSeconds) {
    // 1:50 for 1 1/8 miles is 110 seconds, a 96.8-second mile.
    EXPECT_EQ(mileEquivalent(11, secFifthsToSeconds(typed(150.0f))), d("96.8"));
    EXPECT_EQ(mileEquivalent(7, secFifthsToSeconds(typed(138.0f))), d("98"));
    EXPECT_EQ(mileEquivalent(10, secFifthsToSeconds(typed(143.4f))), d("97.2"));
    EXPECT_EQ(mileEquivalent(13, d("120")), d("93.6"));
    EXPECT_EQ(mileEquivalent(14, d("150")), d("150"));
    EXPECT_EQ(mileEquivalent(4, d("70")), d("70"));
}

}  // namespace
}  // namespace zeltran
