// The morning lines of a card read from past-performance files, beside the
// fair odds: a column of --odds only for such a card, the last cell of its
// CSV, and the card's page beside the best chance.
#include <gtest/gtest.h>

#include <algorithm>

#include "stats/card_overview.hpp"
#include "stats/fair_odds.hpp"
#include "stats/odds_text.hpp"
#include "support/columns.hpp"

namespace zeltran {
namespace {

// Three horses whose PCR alone decides their chances.
std::vector<StatsRace> card(bool morningLines) {
    StatsRace race;
    race.track = "AQU";
    race.raceDay = 45000;
    race.raceNumber = 3;
    race.dateText = "03/15/24";
    race.distanceText = " (6 furlongs)";
    const struct {
        const char* name;
        std::int16_t pcr;
        double morningLine;
    } horses[] = {{"FAST ONE", 140, 3.5}, {"MIDDLING", 110, 0.8}, {"SLOW ONE", 90, 30}};
    for (const auto& h : horses) {
        StatsHorse horse;
        horse.name = h.name;
        horse.pcr = h.pcr;
        horse.esi = horse.fsi = 60;
        horse.avgClass = 0.0f;
        horse.abilitySeconds = 71.0;
        horse.tableLine = std::string(h.name) + std::string(20 - std::string(h.name).size(), ' ') + "60   60  +0.0   " +
                          std::to_string(h.pcr) + "    n  n  n   71.0";
        if (morningLines && std::string(h.name) != "SLOW ONE") horse.morningLine = h.morningLine;
        race.horses.push_back(horse);
    }
    return {race};
}

OddsModel pcrModel() {
    OddsModel model;
    model.coefficients[0] = 1.5;  // the PCR, standardised
    model.races = 500;
    return model;
}

TEST(MorningLine, AsTheToteStepNearestIt) {
    EXPECT_EQ(toteOdds(3.5), "7-2");
    EXPECT_EQ(toteOdds(0.8), "4-5");
    EXPECT_EQ(toteOdds(30), "30-1");
    EXPECT_EQ(toteOdds(2.2), "2-1");
    EXPECT_EQ(toteOdds(150), "99-1");
    EXPECT_EQ(toteOdds(0), "1-5");
}

TEST(MorningLine, ACardFromAFileShowsItsMorningLinesBesideTheFairOdds) {
    const std::vector<std::string> typed = oddsText(card(false), pcrModel());
    const std::vector<std::string> read = oddsText(card(true), pcrModel());
    ASSERT_EQ(typed.size(), read.size());
    EXPECT_EQ(typed[5], "Chance  Odds  Horse                ESI  FSI  Class  PCR  Rec RL Str  Time");
    EXPECT_EQ(read[5], "Chance  Odds     ML  Horse                ESI  FSI  Class  PCR  Rec RL Str  Time");
    EXPECT_EQ(read[4], "       " + typed[4]);
    for (std::size_t i = 6; i < read.size(); ++i) {
        EXPECT_EQ(read[i].substr(0, 14), typed[i].substr(0, 14));
        EXPECT_EQ(read[i].substr(21), typed[i].substr(14)) << read[i];
        EXPECT_LE(test::columns(read[i]), 80u);
    }
    EXPECT_EQ(read[6].substr(14, 7), "  7-2  ") << read[6];
    EXPECT_NE(read[6].find("FAST ONE"), std::string::npos);
    EXPECT_EQ(read[7].substr(14, 7), "  4-5  ") << read[7];
    EXPECT_EQ(read[8].substr(14, 7), "       ") << "SLOW ONE has none: " << read[8];

    const std::string csv = oddsCsvRows(card(true), pcrModel());
    EXPECT_TRUE(oddsCsvHeader().ends_with(",Ability Time bracketed,morning_line\r\n"));
    EXPECT_NE(csv.find(",FAST ONE,"), std::string::npos);
    EXPECT_TRUE(csv.substr(0, csv.find("\r\n")).ends_with(",3.50")) << csv;
    const std::string typedCsv = oddsCsvRows(card(false), pcrModel());
    EXPECT_TRUE(typedCsv.substr(0, typedCsv.find("\r\n")).ends_with(",no,")) << typedCsv;

    const OddsModel model = pcrModel();
    const std::vector<std::string> page = cardOverview(card(true), &model);
    const auto chance = std::find_if(page.begin(), page.end(),
                                     [](const std::string& line) { return line.starts_with("  By chance:"); });
    ASSERT_NE(chance, page.end());
    EXPECT_TRUE(chance->ends_with(" (ML 7-2)")) << *chance;
    const std::vector<std::string> typedPage = cardOverview(card(false), &model);
    EXPECT_EQ(std::count_if(typedPage.begin(), typedPage.end(),
                            [](const std::string& line) { return line.find("ML") != std::string::npos; }),
              0);
}

}  // namespace
}  // namespace zeltran
