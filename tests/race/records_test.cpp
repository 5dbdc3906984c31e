#include <gtest/gtest.h>

#include "race/horse_work.hpp"

namespace zeltran {
namespace {

TEST(Records, DistanceTableLookups) {
    const auto eight = distanceOf(8);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->furlongs, 8.18182f);
    EXPECT_NE(static_cast<double>(eight->furlongs), 8.0 + 40.0 / 220.0);
    EXPECT_EQ(eight->distanceText, " (1 mile 40 yds)");
    EXPECT_EQ(distanceOf(7)->furlongs, 8.0f);
    EXPECT_EQ(distanceOf(7)->distanceText, " (1 mile)");
    EXPECT_EQ(distanceOf(14)->furlongs, 12.0f);
    EXPECT_FALSE(distanceOf(0));
    EXPECT_FALSE(distanceOf(15));
    EXPECT_FALSE(distanceOf(-1));
    EXPECT_TRUE(isSprint(0));
    EXPECT_TRUE(isSprint(6));
    EXPECT_FALSE(isSprint(7));
    EXPECT_FALSE(isSprint(15));
}

TEST(Records, MenuLinesPairCodeKWithKPlusSeven) {
    for (int k = 1; k <= 7; ++k) {
        const std::string_view line = distanceMenuLines[static_cast<std::size_t>(k - 1)];
        const std::string left =
            std::to_string(k) + ">  " + std::string(distanceOf(static_cast<std::int16_t>(k))->menuText);
        EXPECT_EQ(line.substr(0, left.size()), left);
        const std::string right =
            std::to_string(k + 7) + ">  " + std::string(distanceOf(static_cast<std::int16_t>(k + 7))->menuText);
        EXPECT_EQ(line.substr(line.size() - right.size()), right);
        EXPECT_EQ(line.find(right), k + 7 < 10 ? 26u : 25u);
    }
}

TEST(Records, ResetRaceAfterTwelveHorsesResetsAllRowsButNames) {
    RaceCard card{"SARATOGA", "12/25/94", 88000, 5, 8, 8.18182f, " (1 mile 40 yds)"};
    HorseTable table;
    HorseWork work;
    for (int i = 0; i < 12; ++i) {
        beginHorse(table, work);
        table.row(table.horseCount).name = "H" + std::to_string(i);
        work.figures.esi = 50;
        work.figures.ratingInBrackets = true;
        work.figures.rec = Rec::plus;
        work.figures.comments = "w,";
        storeHorseRow(table, work);
    }
    resetRace(card, table);
    EXPECT_EQ(table.horseCount, 0);
    EXPECT_EQ(card.track, "SARATOGA");
    EXPECT_EQ(card.dateText, "12/25/94");
    EXPECT_EQ(card.raceDay, 88000);
    EXPECT_EQ(card.raceNumber, 0);
    EXPECT_EQ(card.distanceCode, 0);
    EXPECT_EQ(card.furlongs, 0);
    EXPECT_EQ(card.distanceText, "");
    for (int r = 1; r <= maxHorses; ++r) {
        const HorseRow& row = table.row(r);
        EXPECT_EQ(row.figures.esi, 0);
        EXPECT_FALSE(row.figures.ratingInBrackets);
        EXPECT_EQ(row.figures.rec, Rec::unrated);
        EXPECT_EQ(row.figures.comments, "");
    }
    EXPECT_EQ(table.row(3).name, "H2");
}

TEST(Records, BeginHorseResetsTheWorkAndStoreCopiesTheRow) {
    HorseTable table;
    HorseWork work;
    work.figures.esi = 9;
    work.figures.abilityInBrackets = true;
    work.layoffDays = 40;
    EXPECT_EQ(beginHorse(table, work), 1);
    EXPECT_EQ(work.figures.esi, 0);
    EXPECT_FALSE(work.figures.abilityInBrackets);
    EXPECT_EQ(work.layoffDays, 0);
    work = HorseWork{};
    work.figures.esi = 85;
    work.figures.fsi = 72;
    work.figures.avgClass = 2.5f;
    work.figures.pcr = 104;
    work.figures.rec = Rec::plus;
    work.figures.rl = ShapeMark::neutral;
    work.figures.str = ShapeMark::minus;
    work.figures.abilityInBrackets = true;
    work.figures.abilityTime = 23.6f;
    work.figures.comments = "ig,w,";
    storeHorseRow(table, work);
    const HorseRow& row = table.row(1);
    EXPECT_EQ(row.figures.esi, 85);
    EXPECT_EQ(row.figures.fsi, 72);
    EXPECT_EQ(row.figures.avgClass, 2.5f);
    EXPECT_EQ(row.figures.pcr, 104);
    EXPECT_EQ(row.figures.rec, Rec::plus);
    EXPECT_EQ(row.figures.rl, ShapeMark::neutral);
    EXPECT_EQ(row.figures.str, ShapeMark::minus);
    EXPECT_TRUE(row.figures.abilityInBrackets);
    EXPECT_EQ(row.figures.abilityTime, 23.6f);
    EXPECT_EQ(row.figures.comments, "ig,w,");
    for (int i = 2; i <= 15; ++i) EXPECT_EQ(beginHorse(table, work), i);
}

}  // namespace
}  // namespace zeltran
