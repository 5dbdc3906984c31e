// The edge and the overlays of a small race worked by hand: a model of no
// coefficients gives each of four starters a chance of exactly 1/4, so the
// edge at odds o to 1 is (o + 1) / 4 - 1.
#include "stats/overlays.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "stats/card_overview.hpp"
#include "stats/odds_text.hpp"
#include "support/columns.hpp"

namespace zeltran {
namespace {

OddsModel evenModel() {
    OddsModel model;
    model.races = 800;
    return model;
}

StatsRace evenRace(const std::vector<std::optional<double>>& odds) {
    StatsRace race;
    race.track = "AQU";
    race.raceDay = 45000;
    race.raceNumber = 5;
    race.dateText = "03/15/24";
    race.distanceText = " (6 furlongs)";
    const char* names[] = {"ABLE", "BAKER", "CHARLIE", "DOG", "EASY"};
    for (std::size_t i = 0; i < odds.size(); ++i) {
        StatsHorse horse;
        horse.name = names[i];
        horse.pcr = 100;
        horse.abilitySeconds = 71.0;
        horse.abilityText = "71.0";
        horse.toteOdds = odds[i];
        race.horses.push_back(horse);
    }
    return race;
}

TEST(Overlays, TheEdgeAndTheOverlayOfAHandWorkedRace) {
    const struct {
        std::optional<double> odds;
        double least;
        std::optional<double> edge;
        bool overlay;
    } cases[] = {
        {4.0, 0.2, 0.25, true},                    // 5/4 - 1
        {3.8, 0.2, 0.2, true},                     // 19-5: exactly at the least edge, whatever the doubles make of it
        {3.5, 0.2, 0.125, false},                  // 7-2
        {3.0, 0.0, 0.0, true},                     // even money's worth at 3-1, and an edge of 0 asked
        {4.0, 0.3, 0.25, false},                   // a higher least edge
        {0.8, 0.0, -0.55, false},                  // 4-5: an underlay
        {std::nullopt, 0.0, std::nullopt, false},  // no public odds: no edge and no overlay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.odds ? std::to_string(*c.odds) : "none");
        // The horse first, three others at 3-1 beside it.
        const StatsRace race = evenRace({c.odds, 3.0, 3.0, 3.0});
        const std::vector<HorseOdds> lines = raceOdds(evenModel(), race, {c.least, nullptr});
        ASSERT_EQ(lines.size(), 4u);
        const HorseOdds& line = lines[0];  // equal chances keep the entry order
        EXPECT_EQ(line.horse, 0u);
        EXPECT_DOUBLE_EQ(line.chance, 0.25);
        EXPECT_EQ(line.publicOdds, c.odds);
        EXPECT_FALSE(line.combined);
        ASSERT_EQ(line.edge.has_value(), c.edge.has_value());
        if (c.edge) {
            EXPECT_NEAR(*line.edge, *c.edge, 1e-12);
        }
        EXPECT_EQ(line.overlay, c.overlay);
    }
}

TEST(Overlays, AScratchedHorseHasNoLineAndTheOthersShareItsChance) {
    StatsRace race = evenRace({4.0, 3.0, 1.0, 2.0, 3.5});
    race.horses[1].scratched = true;
    const std::vector<HorseOdds> lines = raceOdds(evenModel(), race, {});
    ASSERT_EQ(lines.size(), 4u);
    for (const HorseOdds& line : lines) {
        EXPECT_NE(line.horse, 1u);
        EXPECT_DOUBLE_EQ(line.chance, 0.25);
    }
    EXPECT_TRUE(lines[0].overlay);  // ABLE at 4-1
}

// The second stage's seam: the weights of a fit on the model's log chance
// and the public's; the public's chances are 1 / (odds + 1) normalised
// within the race.
TEST(Overlays, TheCombinedChanceWeighsTheModelAndThePublic) {
    // The public: 1-1, 1-1, 3-1, 3-1 is 1/2, 1/2, 1/4, 1/4, normalised 1/3, 1/3, 1/6, 1/6.
    const StatsRace race = evenRace({1.0, 1.0, 3.0, 3.0});
    const std::vector<double> model(4, 0.25);
    const SecondStage publicAlone{0, 1};
    const std::optional<std::vector<double>> crowd = combinedChances(publicAlone, race, model);
    ASSERT_TRUE(crowd);
    EXPECT_NEAR((*crowd)[0], 1.0 / 3, 1e-12);
    EXPECT_NEAR((*crowd)[3], 1.0 / 6, 1e-12);
    const SecondStage modelAlone{1, 0};
    EXPECT_NEAR((*combinedChances(modelAlone, race, model))[2], 0.25, 1e-12);
    // Half of each, as logs: sqrt(1/4 x 1/3) against sqrt(1/4 x 1/6), normalised.
    const SecondStage both{0.5, 0.5};
    const double a = std::sqrt(1.0 / 3);
    const double b = std::sqrt(1.0 / 6);
    EXPECT_NEAR((*combinedChances(both, race, model))[0], a / (2 * a + 2 * b), 1e-12);

    // The edge and the overlay then come from the combined chance: ABLE at
    // 1-1 has a model's edge of -0.5 and the public's of -1/3.
    const std::vector<HorseOdds> lines = raceOdds(evenModel(), race, {0.0, &publicAlone});
    EXPECT_DOUBLE_EQ(lines[0].chance, 0.25);
    ASSERT_TRUE(lines[0].combined && lines[0].edge);
    EXPECT_NEAR(*lines[0].edge, 2.0 / 3 - 1, 1e-12);

    // None while a starter has no public odds, and the model's chance serves.
    const StatsRace partly = evenRace({1.0, std::nullopt, 3.0, 3.0});
    EXPECT_FALSE(combinedChances(publicAlone, partly, model));
    const std::vector<HorseOdds> modelLines = raceOdds(evenModel(), partly, {0.2, &publicAlone});
    EXPECT_FALSE(modelLines[0].combined);
    EXPECT_NEAR(*modelLines[0].edge, -0.5, 1e-12);
}

TEST(Overlays, TheOddsLineMarksTheOverlaysAndSaysWhatTheyAre) {
    const std::vector<StatsRace> card = {evenRace({4.0, 3.8, 3.4, std::nullopt})};
    const std::vector<std::string> text = oddsText(card, evenModel());
    ASSERT_GE(text.size(), 10u);
    EXPECT_EQ(text[6], " 25.0%  25.0-25.0    3-1     4-1   +0.25* ABLE                   100     71.0");
    EXPECT_EQ(text[7].substr(24, 18), "    3.80   +0.20* ");
    EXPECT_EQ(text[8].substr(24, 18), "    3.40   +0.10  ");
    EXPECT_EQ(text[9].substr(24, 18), std::string(18, ' '));
    std::string foot;
    for (std::size_t i = 11; i < text.size(); ++i) foot += text[i] + " ";
    EXPECT_NE(foot.find("* An overlay: an edge of 0.20 or more."), std::string::npos) << foot;
    for (const std::string& line : text) EXPECT_LE(test::columns(line), 80u) << line;
    // A least edge of --edge is the one the foot names.
    const std::vector<std::string> higher = oddsText(card, evenModel(), {0.25, nullptr});
    EXPECT_EQ(higher[7].substr(24, 18), "    3.80   +0.20  ");
    std::string higherFoot;
    for (std::size_t i = 11; i < higher.size(); ++i) higherFoot += higher[i] + " ";
    EXPECT_NE(higherFoot.find("an edge of 0.25 or more."), std::string::npos) << higherFoot;

    const std::string csv = oddsCsvRows(card, evenModel());
    EXPECT_NE(csv.find(",25.0,25.0,4.00,,0.250,yes\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",25.0,25.0,3.80,,0.200,yes\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",25.0,25.0,3.40,,0.100,no\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",25.0,25.0,,,,no\r\n"), std::string::npos) << csv;
}

TEST(Overlays, TheCardNamesEachRacesOverlaysLargestEdgeFirst) {
    StatsRace fifth = evenRace({3.8, 4.0, 3.5, 3.0});
    StatsRace sixth = evenRace({3.0, 3.0, 3.0, 3.0});
    sixth.raceNumber = 6;
    StatsRace seventh = evenRace({std::nullopt, std::nullopt, std::nullopt});
    seventh.raceNumber = 7;
    const OddsModel model = evenModel();
    const std::vector<std::string> page = cardOverview({fifth, sixth, seventh}, &model);
    std::string foot;
    for (auto line = page.end() - 2; line != page.end(); ++line) foot += *line + " ";
    EXPECT_NE(foot.find("race 5: BAKER +0.25 / ABLE +0.20; none in the other races with the public's odds."),
              std::string::npos)
        << foot;
    // Race 6 alone has the public's odds and no overlay.
    const std::vector<std::string> none = cardOverview({sixth, seventh}, &model);
    EXPECT_EQ(none.back(), "tote's odds before post, else the morning line: none in any race.");
    EXPECT_EQ(foot.find("race 7"), std::string::npos) << foot;
    const std::vector<std::string> unpriced = cardOverview({seventh}, &model);
    EXPECT_EQ(unpriced.back(), "Overlays: none, without the public's odds (the tote or the morning line).");
}

}  // namespace
}  // namespace zeltran
