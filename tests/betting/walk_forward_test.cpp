#include "betting/walk_forward.hpp"

#include <gtest/gtest.h>

#include "betting/backtest_text.hpp"

namespace zeltran {
namespace {

// Four rated starters, finishing in the order of their PCR; the top one at
// even money pays $4.00.
StatsRace race(int day, int number) {
    StatsRace r;
    r.track = "AQU";
    r.raceDay = day;
    r.raceNumber = static_cast<std::int16_t>(number);
    r.hasResults = true;
    r.starters = 4;
    for (int h = 0; h < 4; ++h) {
        StatsHorse horse;
        horse.name = "HORSE " + std::to_string(h);
        horse.pcr = static_cast<std::int16_t>(100 - 10 * h);
        horse.finish = h + 1;
        horse.finalOdds = 1.0 + h;
        if (h == 0) horse.winCents = 400;
        r.horses.push_back(horse);
    }
    return r;
}

TEST(WalkForward, EachDayIsBetByAFitOnTheDaysBeforeItOnly) {
    BacktestRaces races;
    // Given out of order: the walk orders them by day.
    for (int n = 1; n <= 50; ++n) races.add(race(11, n));
    for (int n = 1; n <= 120; ++n) races.add(race(10, n));
    const Backtest backtest = races.run();
    EXPECT_EQ(backtest.races, 170);
    // Day 10 has no race before it; day 11 has the 120 of day 10, and not
    // its own 50.
    ASSERT_TRUE(backtest.firstFitDay);
    EXPECT_EQ(*backtest.firstFitDay, 11);
    EXPECT_EQ(backtest.firstFitRaces, 120);
    EXPECT_EQ(backtest.fits, 1);
    EXPECT_EQ(backtest.modelRaces, 50);
    // The plain lines wait for no fit: every race's top PCR wins.
    const BacktestLine& topPcr = backtest.lines[2];
    EXPECT_EQ(topPcr.strategy, "top-pcr");
    EXPECT_EQ(topPcr.record.bets, 170);
    EXPECT_EQ(topPcr.record.wins, 170);
}

TEST(WalkForward, NoModelBetWithoutEnoughRacesBefore) {
    BacktestRaces races;
    for (int day = 1; day <= 99; ++day) races.add(race(day, 1));
    const Backtest backtest = races.run();
    EXPECT_FALSE(backtest.firstFitDay);
    for (const BacktestLine& line : backtest.lines) {
        if (line.strategy == "model" || line.strategy == "kelly") {
            EXPECT_EQ(line.record.bets, 0) << line.strategy;
        }
    }
    EXPECT_EQ(backtestCsv(backtest).substr(0, backtestCsvColumns.size()), backtestCsvColumns);
}

TEST(WalkForward, ARaceWithAnUnpaidWinnerOrIncompleteResultsIsLeftOut) {
    BacktestRaces races;
    StatsRace unpaid = race(1, 1);
    unpaid.horses[0].winCents.reset();
    StatsRace incomplete = race(1, 2);
    incomplete.horses[3].finish.reset();
    races.add(unpaid);
    races.add(incomplete);
    races.add(race(1, 3));
    const Backtest backtest = races.run();
    EXPECT_EQ(backtest.races, 1);
    EXPECT_EQ(backtest.unpaidRaces, 1);
    EXPECT_EQ(backtest.incompleteRaces, 1);
}

TEST(BacktestText, MoneyAsDollars) {
    struct Case {
        BetCents cents;
        bool thousands;
        const char* text;
    };
    const Case cases[] = {{0, true, "0.00"},
                          {5, false, "0.05"},
                          {-1240, true, "-12.40"},
                          {123456789, true, "1,234,567.89"},
                          {123456789, false, "1234567.89"}};
    for (const Case& c : cases) EXPECT_EQ(dollarsText(c.cents, c.thousands), c.text) << c.cents;
}

}  // namespace
}  // namespace zeltran
