#include <gtest/gtest.h>

#include <numeric>

#include "numbers/conversions.hpp"
#include "race/records.hpp"
#include "simulated_library.hpp"
#include "stats/card_overview.hpp"
#include "stats/model_text.hpp"
#include "stats/odds_text.hpp"
#include "stats/stats_numbers.hpp"
#include "support/columns.hpp"
#include "table/horse_line.hpp"

namespace zeltran {
namespace {

using test::columns;

const OddsModel& simulatedModel() {
    static const OddsModel model = fitOddsModel(test::simulatedLibrary());
    return model;
}

// The newest card of the simulated library, as a journal gives it: no
// results, the table's lines.
std::vector<StatsRace> newestCard() {
    const std::vector<StoredRace>& library = test::simulatedStoredRaces();
    std::vector<StatsRace> card;
    for (auto race = library.end() - 10; race != library.end(); ++race) card.push_back(statsRaceOf(race->race, true));
    return card;
}

// The simulated model's coefficients, fitted on `races`, none left out.
OddsModel modelOf(int races) {
    OddsModel model = simulatedModel();
    model.races = races;
    model.unratedWinnerRaces = 0;
    model.oneStarterRaces = 0;
    model.incompleteRaces = 0;
    return model;
}

TEST(OddsText, NoOddsLineFromTooFewRacesButHowManyMoreAreNeeded) {
    const std::vector<std::string> lines = {
        "No odds line yet: the model needs 100 races with results, each with a rated",
        "winner and two or more rated starters. The library has 37; 63 more are needed."};
    EXPECT_EQ(modelText(modelOf(37), std::nullopt), lines);
    EXPECT_EQ(oddsText(newestCard(), modelOf(37)), lines);
    EXPECT_EQ(tooFewForModel(modelOf(99))[1],
              "winner and two or more rated starters. The library has 99; 1 more is needed.");
    // Races of one rated starter each: how many of two or more are needed,
    // and what the library's races were left out for.
    OddsModel single = modelOf(0);
    single.oneStarterRaces = 1'500;
    single.incompleteRaces = 1;
    EXPECT_EQ(
        tooFewForModel(single),
        (std::vector<std::string>{"No odds line yet: the model needs 100 races with results, each with a rated",
                                  "winner and two or more rated starters. The library has 0; 100 more are needed.",
                                  "Left out: 1,500 races with one rated starter, 1 race with incomplete results."}));
    // The most the counts can say still keeps to the page.
    single.unratedWinnerRaces = 2'000'000'000;
    single.oneStarterRaces = 2'000'000'000;
    single.incompleteRaces = 2'000'000'000;
    for (const std::string& line : tooFewForModel(single)) EXPECT_LE(columns(line), 80u) << line;
    EXPECT_EQ(oddsCsvRows(newestCard(), modelOf(99)), "");
    // Under 500 races, a line says the chances are loose; and the foot says
    // there are no public odds.
    const std::vector<std::string> hundred = oddsText(newestCard(), modelOf(100));
    EXPECT_EQ(hundred.size(), 3 + 10 * (4 + 10u) + 3);
    EXPECT_EQ(hundred[2], "  (few races: treat these chances loosely)");
    EXPECT_EQ(oddsText(newestCard(), modelOf(499))[2], "  (few races: treat these chances loosely)");
    EXPECT_EQ(oddsText(newestCard(), modelOf(500))[2], "");
}

TEST(OddsText, EachRaceByChanceWithItsTableLine) {
    const std::vector<StatsRace> card = newestCard();
    const std::vector<std::string> text = oddsText(card, simulatedModel());
    // The date in full: the simulated cards' two-digit years are of the 1900s.
    ASSERT_EQ(card[0].dateText.size(), 8u);
    EXPECT_EQ(text[0], "Fair odds for " + card[0].track + " " + card[0].dateText.substr(0, 6) + "19" +
                           card[0].dateText.substr(6));
    EXPECT_EQ(text[1],
              "Fair chance: the odds model fitted on " + countText(simulatedModel().races) + " races of the library.");
    for (const std::string& line : text) EXPECT_LE(columns(line), 80u) << line;
    for (const StatsRace& race : card) {
        const std::vector<HorseChance> order = chancesInOrder(simulatedModel(), race);
        ASSERT_EQ(order.size(), race.horses.size());
        EXPECT_NEAR(std::accumulate(order.begin(), order.end(), 0.0,
                                    [](double sum, const HorseChance& c) { return sum + c.chance; }),
                    1.0, 1e-12);
        for (std::size_t i = 1; i < order.size(); ++i) EXPECT_GE(order[i - 1].chance, order[i].chance);
        const auto heading =
            std::find(text.begin(), text.end(), "Race " + std::to_string(race.raceNumber) + race.distanceText);
        ASSERT_NE(heading, text.end());
        EXPECT_EQ(heading[2], "Chance   90% range  odds    odds    Edge  Horse                  PCR     Time");
        EXPECT_EQ(heading[3].substr(42, 20).find(race.horses[order[0].horse].name), 0u) << heading[3];
    }
}

TEST(OddsCsv, ColumnsStartAsSpreadsheetsExpectAndScratchesHaveNoRow) {
    EXPECT_EQ(oddsCsvHeader().rfind("track,date,race,horse,chance_pct,fair_odds,", 0), 0u);
    std::vector<StatsRace> card = {newestCard()[0]};
    card[0].horses[2].scratched = true;
    card[0].horses[0].name = "=CMD";
    const std::string rows = oddsCsvRows(card, simulatedModel());
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 9);
    EXPECT_EQ(rows.find(card[0].horses[2].name + ","), std::string::npos);
    EXPECT_NE(rows.find(",'=CMD,"), std::string::npos);
    const std::vector<HorseChance> order = chancesInOrder(simulatedModel(), card[0]);
    char first[32];
    std::snprintf(first, sizeof first, ",%.1f,", 100 * order[0].chance);
    EXPECT_NE(rows.substr(0, rows.find('\n')).find(first), std::string::npos) << rows;
}

// AvgClass as the table rounds it, on the single's exact value: an exact
// half away from zero, 0.35 (just below it as a single) down.
TEST(OddsCsv, AvgClassAsTheTableShowsIt) {
    std::vector<StatsRace> card = {newestCard()[0]};
    card[0].horses.resize(1);
    for (const auto& [value, shown] : {std::pair{0.25f, "+0.3"}, std::pair{-0.25f, "-0.3"}, std::pair{0.35f, "+0.3"},
                                       std::pair{0.0f, "+0.0"}, std::pair{-1.75f, "-1.8"}}) {
        card[0].horses[0].avgClass = value;
        const std::string rows = oddsCsvRows(card, simulatedModel());
        EXPECT_NE(rows.find("," + std::string(shown) + ","), std::string::npos) << value << ": " << rows;
        HorseRow row;
        row.figures.avgClass = value;
        EXPECT_NE(horseLine(row, 0).find("  " + std::string(shown) + " "), std::string::npos) << value;
    }
}

TEST(ModelText, FitsEightyColumnsAndNamesEveryFeature) {
    const std::vector<std::string> text = modelText(simulatedModel(), checkModel(test::simulatedLibrary()));
    for (const std::string& line : text) EXPECT_LE(columns(line), 80u) << line;
    for (std::string_view name : featureNames) {
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; }))
            << name;
    }
    EXPECT_NE(std::find(text.begin(), text.end(), "no Ability Time       not seen in these races"), text.end());
}

// A library of 100,000 races and more: its counts fed to the text keep
// every line within 80 columns.
TEST(ModelText, CountsOfAHugeLibraryKeepToEightyColumns) {
    OddsModel model = simulatedModel();
    model.races = 1'000'000;
    model.unratedWinnerRaces = 200'000;
    model.oneStarterRaces = 150'000;
    model.incompleteRaces = 25'000;
    model.logLikelihood = -1'543'210.4;
    model.uniformLogLikelihood = -2'345'678.9;
    std::optional<ModelCheck> check = checkModel(test::simulatedLibrary());
    ASSERT_TRUE(check);
    check->fittedRaces = 800'000;
    check->triedRaces = 200'000;
    check->model.logLikelihood = check->topPcr.logLikelihood = -312'345.6;
    check->model.uniformLogLikelihood = check->topPcr.uniformLogLikelihood = -469'135.8;
    for (CalibrationRow& row : check->model.deciles) row.horses = 1'100'000;
    for (CalibrationRow& row : check->topPcr.deciles) row.horses = 1'100'000;
    const std::vector<std::string> text = modelText(model, check);
    for (const std::string& line : text) EXPECT_LE(columns(line), 80u) << line;
    EXPECT_NE(std::find(text.begin(), text.end(),
                        "Tried on the newest fifth (200,000 races), fitted on the older four fifths"),
              text.end());
    const auto calibration = std::find(text.begin(), text.end(), "mean chance against its share of the wins (%).");
    ASSERT_LE(calibration + 3, text.end());
    EXPECT_EQ(calibration[3].find("1,100,0001,100,000"), std::string::npos) << calibration[3];
}

// A race worked by hand: B tops PCR, C the Ability Time; A and C ran near
// the lead last time, but only A ranks in the first three by ESI.
StatsRace handRace() {
    StatsRace race;
    race.track = "AQU";
    race.dateText = "06/15/94";
    race.raceDay = static_cast<std::int32_t>(dayNumber(race.dateText));
    race.raceNumber = 3;
    race.distanceText = " (6 furlongs)";
    const struct {
        const char* name;
        std::int16_t esi, pcr;
        double seconds;
        const char* shown;
        ShapeMark rl;
    } horses[] = {
        {"ALPHA", 90, 110, 71.0, "71.0", ShapeMark::plus},
        {"BRAVO", 80, 130, 71.4, "71.2", ShapeMark::neutral},
        {"CHARLIE", 40, 100, 70.2, "70.1", ShapeMark::plus},
        {"DELTA", 70, 120, 71.2, "71.1", ShapeMark::minus},
    };
    for (const auto& h : horses) {
        StatsHorse s;
        s.name = h.name;
        s.esi = h.esi;
        s.fsi = 50;
        s.avgClass = 0;
        s.pcr = h.pcr;
        s.abilitySeconds = h.seconds;
        s.abilityText = h.shown;
        s.rl = h.rl;
        race.horses.push_back(s);
    }
    return race;
}

TEST(CardOverview, TopHorsesEarlySpeedAndDisagreement) {
    StatsRace race = handRace();
    EXPECT_TRUE(showsEarlySpeed(race, 0));
    EXPECT_FALSE(showsEarlySpeed(race, 2));  // RL +, but fourth by ESI
    EXPECT_TRUE(figuresDisagree(race, nullptr));
    const std::vector<std::string> page = cardOverview({race}, nullptr);
    const std::vector<std::string> expected = {
        "Card overview: AQU 06/15/1994, 1 race",
        "No card library: no fair chances.",
        "",
        "Race 3 (6 furlongs), 4 horses; the figures disagree",
        "  By PCR:        BRAVO  130",
        "  By Ability:    CHARLIE  70.1",
        "  Early speed:   1: ALPHA (alone)",
        "",
        "The figures disagree in race 3.",
        "Early speed: ranked 1 to 3 by ESI, with RL + in the last race.",
    };
    EXPECT_EQ(page, expected);
    race.horses[2].pcr = 140;  // CHARLIE tops both
    EXPECT_FALSE(figuresDisagree(race, nullptr));
    // A model that puts someone else first disagrees with both.
    OddsModel model = modelOf(500);
    model.coefficients = {};
    model.coefficients[static_cast<std::size_t>(Feature::esi)] = 5;
    EXPECT_TRUE(figuresDisagree(race, &model));
}

TEST(CardOverview, TiesAndTheModelsChanceOnAPageOfEightyColumns) {
    StatsRace race = handRace();
    race.horses[3].pcr = 130;  // DELTA ties BRAVO
    const std::vector<std::string> page = cardOverview({race}, &simulatedModel());
    EXPECT_EQ(page[4], "  By PCR:        BRAVO / DELTA  130 (tie)");
    EXPECT_EQ(page[6].rfind("  By chance:     ", 0), 0u);
    const std::vector<std::string> card = cardOverview(newestCard(), &simulatedModel());
    for (const std::string& line : card) EXPECT_LE(columns(line), 80u) << line;
    EXPECT_LE(card.size(), 66u);  // one printed page
    const OddsModel few = modelOf(12);
    const std::vector<std::string> fewPage = cardOverview({race}, &few);
    ASSERT_GE(fewPage.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(fewPage.begin() + 1, fewPage.begin() + 3), tooFewForModel(few));
    for (const std::string& line : fewPage) EXPECT_LE(columns(line), 80u) << line;
}

}  // namespace
}  // namespace zeltran
