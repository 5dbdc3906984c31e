#include "explain/ranking.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeltran {
namespace {

// Ties in every figure, bracketed figures among them, and a horse whose
// too few races leave it without ratings.
std::vector<RankedHorse> tiedRace() {
    return {
        {"ALPHA", 62, 68, 125, 70.3f, false, true, 0},    {"BRAVO", 75, 62, 117, 71.3f, true, false, 2},
        {"CHARLIE", 62, 70, 125, 70.3f, false, false, 0}, {"DELTA", 0, 0, 0, 69.4f, true, true, 1, false},
        {"ECHO", 80, 62, 117, 72.0f, false, false, 0},
    };
}

std::vector<std::size_t> horsesOf(const std::vector<Standing>& standings) {
    std::vector<std::size_t> horses;
    for (const Standing& s : standings) horses.push_back(s.horse);
    return horses;
}

TEST(RankBy, TiesShareThePlaceOfTheFirstInEntryOrder) {
    const auto horses = tiedRace();
    const auto pcr = rankBy(horses, RankedFigure::pcr);
    EXPECT_EQ(horsesOf(pcr), (std::vector<std::size_t>{0, 2, 1, 4, 3}));
    const int places[] = {1, 1, 3, 3, 0};
    const bool tied[] = {true, true, true, true, false};
    for (std::size_t i = 0; i < pcr.size(); ++i) {
        EXPECT_EQ(pcr[i].place, places[i]) << i;
        EXPECT_EQ(pcr[i].tied, tied[i]) << i;
    }
    // The fastest time first.
    EXPECT_EQ(horsesOf(rankBy(horses, RankedFigure::abilityTime)), (std::vector<std::size_t>{3, 0, 2, 1, 4}));
    EXPECT_EQ(horsesOf(rankBy(horses, RankedFigure::esi)), (std::vector<std::size_t>{4, 1, 0, 2, 3}));
    const auto fsi = rankBy(horses, RankedFigure::fsi);
    EXPECT_EQ(horsesOf(fsi), (std::vector<std::size_t>{2, 0, 1, 4, 3}));
    EXPECT_EQ(fsi[2].place, 3);
    EXPECT_EQ(fsi[3].place, 3);
    EXPECT_FALSE(fsi[1].tied);
}

TEST(RankingLines, TheFourOrdersAndTheNotes) {
    const std::vector<std::string> expected = {
        "Ranking of race 7 ([ ] a bracketed figure, = a tie)",
        "  By PCR, highest first",
        "     1=  ALPHA                  125",
        "     1=  CHARLIE                125",
        "     3=  BRAVO                 [117]",
        "     3=  ECHO                   117",
        "         DELTA                  not rated: fewer than 3 races",
        "  By Ability Time, fastest first",
        "     1   DELTA                 [69.4]",
        "     2=  ALPHA                 [70.3]",
        "     2=  CHARLIE                70.3",
        "     4   BRAVO                  71.3",
        "     5   ECHO                   72.0",
        "  By ESI, highest first",
        "     1   ECHO                    80",
        "     2   BRAVO                 [ 75]",
        "     3=  ALPHA                   62",
        "     3=  CHARLIE                 62",
        "         DELTA                  not rated: fewer than 3 races",
        "  By FSI, highest first",
        "     1   CHARLIE                 70",
        "     2   ALPHA                   68",
        "     3=  BRAVO                 [ 62]",
        "     3=  ECHO                    62",
        "         DELTA                  not rated: fewer than 3 races",
        "  Notes on the typed figures: 3, on 2 of the 5 horses",
    };
    EXPECT_EQ(rankingLines(7, tiedRace()), expected);
}

// An unrated horse's 0 is no figure: it comes after every rated horse,
// the negative ones too, without a place, and is tied with no one.
TEST(RankBy, HorsesWithoutRatingsComeAfterEveryRatedOne) {
    const std::vector<RankedHorse> horses = {
        {"NONE", 0, 0, 0, 71.0f, true, false, 0, false},
        {"LOW", -12, -3, -40, 72.0f, false, false, 0},
        {"ALSO NONE", 0, 0, 0, 70.0f, true, false, 0, false},
        {"ZERO", 0, 5, 0, 73.0f, true, false, 0},
    };
    for (const RankedFigure figure : {RankedFigure::pcr, RankedFigure::esi}) {
        const auto standings = rankBy(horses, figure);
        EXPECT_EQ(horsesOf(standings), (std::vector<std::size_t>{3, 1, 0, 2}));
        const int places[] = {1, 2, 0, 0};
        for (std::size_t i = 0; i < standings.size(); ++i) {
            EXPECT_EQ(standings[i].place, places[i]) << i;
            EXPECT_FALSE(standings[i].tied) << i;
        }
    }
    EXPECT_EQ(horsesOf(rankBy(horses, RankedFigure::fsi)), (std::vector<std::size_t>{3, 1, 0, 2}));
    // Every horse has an Ability Time.
    EXPECT_EQ(horsesOf(rankBy(horses, RankedFigure::abilityTime)), (std::vector<std::size_t>{2, 0, 1, 3}));
    const auto lines = rankingLines(2, horses);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 6),
              (std::vector<std::string>{
                  "  By PCR, highest first",
                  "     1   ZERO                  [  0]",
                  "     2   LOW                    -40",
                  "         NONE                   not rated: fewer than 3 races",
                  "         ALSO NONE              not rated: fewer than 3 races",
              }));
}

TEST(RankingLines, OneHorseWithoutNotes) {
    const std::vector<RankedHorse> one = {{"A VERY LONG HORSE NAME HERE", 7, 110, 96, 9.8f, false, false, 0}};
    const auto lines = rankingLines(1, one);
    EXPECT_EQ(lines[2], "     1   A VERY LONG HORSE NA    96");
    EXPECT_EQ(lines[4], "     1   A VERY LONG HORSE NA    9.8");
    EXPECT_EQ(lines.back(), "  Notes on the typed figures: none");
}

// With the odds model's chances, one order more, before the notes; equal
// chances share a place.
TEST(RankingLines, TheOrderOfFairChance) {
    const std::vector<RankedHorse> horses = {{"ONE", 60, 70, 110, 70.2f, false, false, 0},
                                             {"TWO", 62, 68, 125, 70.4f, false, false, 1},
                                             {"THREE", 50, 50, 100, 71.0f, false, false, 0}};
    const std::vector<std::string> without = rankingLines(4, horses);
    const std::vector<std::string> with = rankingLines(4, horses, {0.25, 0.5, 0.25});
    ASSERT_EQ(with.size(), without.size() + 4);
    EXPECT_TRUE(std::equal(without.begin(), without.end() - 1, with.begin()));
    EXPECT_EQ(std::vector<std::string>(with.end() - 5, with.end()),
              (std::vector<std::string>{
                  "  By fair chance (the odds model of the card library), highest first",
                  "     1   TWO                   50.0%",
                  "     2=  ONE                   25.0%",
                  "     2=  THREE                 25.0%",
                  "  Notes on the typed figures: 1, on 1 of the 3 horses",
              }));
}

// A lone rated starter is sure to win, and a near-certain one rounds to
// 100.0: either shows in full, not as an overflowing field.
TEST(RankingLines, ASureChanceShowsInFull) {
    const std::vector<RankedHorse> one = {{"LANTERN", 62, 68, 125, 35.0f, false, false, 0}};
    EXPECT_EQ(rankingLines(4, one, {1.0}).end()[-2], "     1   LANTERN               100.0%");
    const std::vector<RankedHorse> two = {{"LANTERN", 62, 68, 125, 35.0f, false, false, 0},
                                          {"TIN CUP", 40, 40, 90, 38.0f, false, false, 0}};
    const std::vector<std::string> lines = rankingLines(4, two, {0.9996, 0.0004});
    EXPECT_EQ(lines.end()[-3], "     1   LANTERN               100.0%");
    EXPECT_EQ(lines.end()[-2], "     2   TIN CUP                0.0%");
}

}  // namespace
}  // namespace zeltran
