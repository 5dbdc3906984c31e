// The second stage by hand: the public's chance from its odds, the chances
// it combines, the held-out figures, and the cross-fitting's folds.
#include "stats/second_stage.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "stats/model_rows.hpp"

namespace zeltran {
namespace {

StatsHorse horse(std::int16_t pcr, std::optional<double> finalOdds, std::optional<int> finish) {
    StatsHorse h;
    h.pcr = pcr;
    h.finalOdds = finalOdds;
    h.finish = finish;
    return h;
}

StatsRace race(std::int32_t day, std::int16_t number, std::vector<StatsHorse> horses) {
    StatsRace r;
    r.track = "AQU";
    r.raceDay = day;
    r.raceNumber = number;
    r.hasResults = true;
    r.starters = static_cast<int>(horses.size());
    r.horses = std::move(horses);
    return r;
}

TEST(PublicChance, IsOneOverOddsPlusOneNormalisedOverTheStarters) {
    // Even money, 3-1 and 4-1 with a scratch: 1/2 + 1/4 + 1/5 = 0.95.
    StatsRace r = race(1, 1, {horse(120, 1.0, 1), horse(110, 3.0, 2), horse(100, std::nullopt, {}), horse(90, 4.0, 3)});
    r.horses[2].scratched = true;
    const auto chances = publicChances(r, OddsSource::final);
    ASSERT_TRUE(chances);
    ASSERT_EQ(chances->size(), 4U);
    EXPECT_NEAR((*chances)[0], 0.5 / 0.95, 1e-12);
    EXPECT_NEAR((*chances)[1], 0.25 / 0.95, 1e-12);
    EXPECT_EQ((*chances)[2], 0.0);
    EXPECT_NEAR((*chances)[3], 0.2 / 0.95, 1e-12);

    // A starter without odds leaves the race without a public chance.
    r.horses[2].scratched = false;
    EXPECT_FALSE(publicChances(r, OddsSource::final));
}

TEST(PublicChance, BeforePostTakesTheToteBoardElseTheMorningLine) {
    StatsRace r = race(1, 1, {horse(120, 9.0, 1), horse(110, 9.0, 2)});
    r.horses[0].morningLine = 1.0;
    r.horses[1].morningLine = 3.0;
    r.horses[1].toteOdds = 1.0;  // the board before post over the morning line
    const auto chances = publicChances(r, OddsSource::beforePost);
    ASSERT_TRUE(chances);
    EXPECT_NEAR((*chances)[0], 0.5, 1e-12);
    EXPECT_NEAR((*chances)[1], 0.5, 1e-12);
    r.horses[0].morningLine.reset();
    EXPECT_FALSE(publicChances(r, OddsSource::beforePost));
}

TEST(CombinedChance, WeighsTheModelAndThePublicOnTheLogScale) {
    // The model says 1/2 each; the public, at even money and 3-1, 2/3 and 1/3.
    StatsRace r = race(1, 1, {horse(120, 1.0, 1), horse(110, std::nullopt, {}), horse(100, 3.0, 2)});
    r.horses[1].scratched = true;
    r.horses[0].toteOdds = 1.0;
    r.horses[2].toteOdds = 3.0;
    const std::vector<double> model = {0.5, 0.0, 0.5};
    struct Case {
        double a, b, first;
    };
    // a x log model + b x log public: the first horse's chance.
    for (const Case c :
         {Case{1, 0, 0.5}, Case{0, 1, 2.0 / 3}, Case{0.5, 0.5, 1 / (1 + std::sqrt(0.5))}, Case{0, 2, 0.8}}) {
        SecondStage stage;
        stage.modelWeight = c.a;
        stage.publicWeight = c.b;
        const auto combined = combinedChances(stage, r, model);
        ASSERT_TRUE(combined);
        EXPECT_NEAR((*combined)[0], c.first, 1e-12) << c.a << " " << c.b;
        EXPECT_EQ((*combined)[1], 0.0);
        EXPECT_NEAR((*combined)[2], 1 - c.first, 1e-12);
    }
    r.horses[2].toteOdds.reset();
    EXPECT_FALSE(combinedChances(SecondStage{}, r, model));
}

TEST(HeldOutFigures, LogLikelihoodMcFaddenAndTopPickByHand) {
    // Two races: the 3-in-4 chance wins the first; the third choice (0.2) the
    // second. A dead heat in the third between the top two of three.
    const std::vector<std::vector<double>> chance = {{0.75, 0.25}, {0.4, 0.3, 0.2, 0.1}, {0.5, 0.3, 0.2}};
    const std::vector<std::vector<double>> won = {{1, 0}, {0, 0, 1, 0}, {0.5, 0.5, 0}};
    const HeldOut h = heldOut(chance, won);
    const double ll = std::log(0.75) + std::log(0.2) + 0.5 * std::log(0.5) + 0.5 * std::log(0.3);
    const double uniform = -std::log(2.0) - std::log(4.0) - std::log(3.0);
    EXPECT_NEAR(h.logLikelihood, -2.845680, 1e-6);
    EXPECT_NEAR(h.logLikelihood, ll, 1e-12);
    EXPECT_NEAR(h.uniformLogLikelihood, -std::log(24.0), 1e-12);
    EXPECT_NEAR(h.mcFaddenR2(), 1 - ll / uniform, 1e-12);
    EXPECT_NEAR(h.mcFaddenR2(), 0.104584, 1e-6);
    // The top pick won the first, lost the second, had half the third.
    EXPECT_NEAR(h.topPickWinPct, 100 * 1.5 / 3, 1e-12);
}

// Races on days 1 to `races`, two a day from day `pairsFrom` on: the top PCR
// wins every third race, otherwise the second; every horse has final odds.
std::vector<StatsRace> library(int races, int pairsFrom) {
    std::vector<StatsRace> out;
    std::int32_t day = 0;
    for (int n = 0; n < races; ++n) {
        const bool second = n >= pairsFrom && (n - pairsFrom) % 2 == 1;
        if (!second) ++day;
        const int winner = n % 3 == 0 ? 0 : 1 + n % 2;
        std::vector<StatsHorse> horses;
        for (int h = 0; h < 4; ++h)
            horses.push_back(horse(static_cast<std::int16_t>(120 - 7 * h - (n * h) % 5), 1.5 + h * 2.5 + n % 3,
                                   h == winner ? 1 : h + 2));
        out.push_back(race(day, static_cast<std::int16_t>(second ? 2 : 1), std::move(horses)));
    }
    return out;
}

struct Rows {
    ModelRows data;
    PublicRows crowd;
};

std::unique_ptr<Rows> rowsOf(const std::vector<StatsRace>& races) {
    auto rows = std::make_unique<Rows>();
    for (const StatsRace& r : races) rows->crowd.add(r, rows->data);
    return rows;
}

TEST(CrossFitting, FiveFoldsByDateTheRacesOfADayTogether) {
    const auto rows = rowsOf(library(37, 20));
    const std::vector<std::size_t> sets = rows->data.byDay();
    const std::vector<int> fold = foldsByDate(rows->crowd, sets);
    ASSERT_EQ(fold.size(), 37U);
    EXPECT_EQ(fold.front(), 0);
    EXPECT_EQ(fold.back(), crossFolds - 1);
    std::vector<int> size(crossFolds, 0);
    for (std::size_t p = 0; p < sets.size(); ++p) {
        ++size[static_cast<std::size_t>(fold[p])];
        if (p == 0) continue;
        EXPECT_GE(fold[p], fold[p - 1]);
        EXPECT_LE(fold[p], fold[p - 1] + 1);
        if (rows->crowd.day(sets[p]) == rows->crowd.day(sets[p - 1])) {
            EXPECT_EQ(fold[p], fold[p - 1]);
        }
    }
    for (const int s : size) {
        EXPECT_GE(s, 6);
        EXPECT_LE(s, 9);
    }
}

// A race's own outcome never reaches its cross-fitted chance: another
// winner in a race of fold 0 leaves every chance of fold 0 as it was and
// moves those of the other folds.
TEST(CrossFitting, ARacesOwnFoldNeverServesItsChance) {
    const std::vector<StatsRace> races = library(40, 100);
    std::vector<StatsRace> changed = races;
    // The second race is in fold 0: its top PCR wins instead.
    for (StatsHorse& h : changed[1].horses) h.finish = 4;
    changed[1].horses[0].finish = 1;
    const auto before = rowsOf(races);
    const auto after = rowsOf(changed);
    const CrossFitted a = crossFit(before->data, before->crowd, before->data.byDay());
    const CrossFitted b = crossFit(after->data, after->crowd, after->data.byDay());
    ASSERT_EQ(a.sets.size(), 40U);
    ASSERT_EQ(a.fold, b.fold);
    EXPECT_EQ(a.fold[1], 0);
    int moved = 0;
    for (std::size_t p = 0; p < a.sets.size(); ++p) {
        for (std::size_t i = 0; i < a.chances[p].size(); ++i) {
            if (a.fold[p] == 0) {
                EXPECT_DOUBLE_EQ(a.chances[p][i], b.chances[p][i]) << "race " << p;
            } else {
                moved += std::abs(a.chances[p][i] - b.chances[p][i]) > 1e-9;
            }
        }
    }
    EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace zeltran
