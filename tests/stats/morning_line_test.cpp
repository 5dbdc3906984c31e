// The morning lines of a card read from past-performance files, beside the
// fair odds: the public's odds of --odds where no tote board is given, the
// morning_line cell of its CSV, and the card's page beside the best chance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// A cell of a CSV row without quotes, by the header's column name.
std::string cell(const std::string& header, const std::string& row, const std::string& column) {
    const auto split = [](const std::string& line) {
        std::vector<std::string> cells(1);
        for (char c : line.substr(0, line.find("\r\n"))) {
            if (c == ',')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        return cells;
    };
    const std::vector<std::string> names = split(header);
    const std::vector<std::string> cells = split(row);
    const auto at = std::find(names.begin(), names.end(), column);
    EXPECT_NE(at, names.end()) << column;
    EXPECT_EQ(cells.size(), names.size()) << row;
    const auto i = static_cast<std::size_t>(at - names.begin());
    return i < cells.size() ? cells[i] : "";
}

TEST(MorningLine, ACardFromAFileShowsItsMorningLinesAsThePublicsOdds) {
    const std::vector<std::string> typed = oddsText(card(false), pcrModel());
    const std::vector<std::string> read = oddsText(card(true), pcrModel());
    EXPECT_EQ(read[5], typed[5]);
    // The chance, its range and the fair odds as without; the public's odds
    // and the edge beside them; the horse and its figures as without.
    for (std::size_t i = 6; i < 9; ++i) {
        EXPECT_EQ(read[i].substr(0, 24), typed[i].substr(0, 24));
        EXPECT_EQ(read[i].substr(42), typed[i].substr(42)) << read[i];
        EXPECT_EQ(typed[i].substr(24, 18), std::string(18, ' ')) << typed[i];
        EXPECT_LE(test::columns(read[i]), 80u);
    }
    EXPECT_EQ(read[6].substr(24, 8), "     7-2") << read[6];
    EXPECT_NE(read[6].find("FAST ONE"), std::string::npos);
    EXPECT_EQ(read[7].substr(24, 8), "     4-5") << read[7];
    EXPECT_EQ(read[8].substr(24, 18), std::string(18, ' ')) << "SLOW ONE has none: " << read[8];

    const std::string csv = oddsCsvRows(card(true), pcrModel());
    EXPECT_TRUE(oddsCsvHeader().ends_with(
        ",Ability Time bracketed,morning_line,chance_low,chance_high,public_odds,combined_pct,edge,overlay\r\n"));
    EXPECT_NE(csv.find(",FAST ONE,"), std::string::npos);
    EXPECT_EQ(cell(oddsCsvHeader(), csv, "morning_line"), "3.50") << csv;
    EXPECT_EQ(cell(oddsCsvHeader(), csv, "public_odds"), "3.50") << csv;
    const std::string typedCsv = oddsCsvRows(card(false), pcrModel());
    EXPECT_EQ(cell(oddsCsvHeader(), typedCsv, "morning_line"), "");
    EXPECT_EQ(cell(oddsCsvHeader(), typedCsv, "public_odds"), "");
    EXPECT_EQ(cell(oddsCsvHeader(), typedCsv, "edge"), "");
    EXPECT_EQ(cell(oddsCsvHeader(), typedCsv, "overlay"), "no");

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
