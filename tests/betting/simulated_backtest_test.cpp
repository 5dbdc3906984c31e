// The backtest on simulated libraries whose public is known: the overlays
// of a model that sees the figures against a biased public, and the toll
// of betting every horse.
#include <gtest/gtest.h>

#include "betting/backtest_text.hpp"
#include "betting/walk_forward.hpp"
#include "race_simulator.hpp"
#include "stats_modes/library_races.hpp"
#include "support/columns.hpp"
#include "tools/simulated_library.hpp"

namespace zeltran {
namespace {

const BacktestLine& lineNamed(const Backtest& backtest, std::string_view strategy, std::optional<double> edge = {}) {
    for (const BacktestLine& line : backtest.lines) {
        if (line.strategy == strategy && line.edge == edge) return line;
    }
    throw std::logic_error("no such line");
}

Backtest backtestOf(const std::vector<StatsRace>& library) {
    BacktestRaces races;
    for (const StatsRace& race : library) races.add(race);
    return races.run();
}

TEST(SimulatedBacktest, TheOverlaysBeatEveryHorseAgainstTheBiasedPublic) {
    const Backtest backtest = backtestOf(test::simulatedLibrary());
    const BetRecord& every = lineNamed(backtest, "every-horse").record;
    const BetRecord& overlays = lineNamed(backtest, "model", 0.2).record;
    EXPECT_GT(overlays.bets, 1000);
    EXPECT_GT(overlays.roi, every.roi);
    // Clear of it, not by luck: the overlays' interval lies above every
    // horse's.
    EXPECT_GT(overlays.roiLow, every.roiHigh);
    // Every horse pays the takeout, and more: the longshots the biased
    // public bets too much lose more than their share.
    EXPECT_LT(every.roi, -sim::PublicOptions{}.takeout + 0.02);
    // Its text keeps to 80 columns, the kelly line's grown money and all.
    for (const std::string& line : backtestText(backtest, {}, "every race", true))
        EXPECT_LE(test::columns(line), 80U) << line;
}

TEST(SimulatedBacktest, APublicThatSeesTheTruthTakesTheTakeoutFromEveryHorse) {
    sim::Options options;
    options.programRatings = false;
    options.races = 2000;
    options.crowd.bias = 1.0;
    options.crowd.noise = 0.0;
    std::vector<StatsRace> library = statsRacesOf(sim::storedRaces(sim::simulateLibrary(options)));
    const Backtest backtest = backtestOf(library);
    const BetRecord& every = lineNamed(backtest, "every-horse").record;
    const double takeout = options.crowd.takeout;
    // Within its interval of minus the takeout (the odds to the hundredth
    // below take a little more).
    EXPECT_LE(every.roiLow, -takeout);
    EXPECT_GE(every.roiHigh, -takeout - 0.01);
    // And no model beats a public that knows the truth: no overlay line is
    // clear of a loss.
    EXPECT_LT(lineNamed(backtest, "model", 0.2).record.roiLow, 0.0);
}

// A public that sees the horses' form as well as the figures: the model's
// overlays are mostly its own blind spots and lose; the second stage, fitted
// walking forward on the races before each day, weighs the public and
// bets far fewer of them, losing less.
TEST(SimulatedBacktest, TheCombinedChanceAgainstAnInformedPublic) {
    sim::Options options;
    options.programRatings = false;
    options.crowd.informed = true;
    const Backtest backtest = backtestOf(statsRacesOf(sim::storedRaces(sim::simulateLibrary(options))));
    const BetRecord& model = lineNamed(backtest, "model", 0.2).record;
    const BetRecord& combined = lineNamed(backtest, "combined", 0.2).record;
    EXPECT_LT(model.roi, 0);
    EXPECT_GT(model.bets, 5000);
    EXPECT_LT(combined.bets, model.bets / 10);
    const Backtest plain = backtestOf(test::simulatedLibrary());
    const BetRecord& c = lineNamed(plain, "combined", 0.2).record;
    // Against the biased public the combined chance keeps the overlays clear
    // of every horse.
    EXPECT_GT(c.bets, 500);
    EXPECT_GT(c.roiLow, lineNamed(plain, "every-horse").record.roiHigh);
}

}  // namespace
}  // namespace zeltran
