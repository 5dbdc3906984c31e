#pragma once
// The backtest: the library's races walked forward by day, each day's bets
// made by a model fitted only on the races before that day, beside the
// plain lines that need no model.
#include <optional>
#include <string>
#include <vector>

#include "betting/bet_record.hpp"
#include "betting/kelly.hpp"
#include "betting/plain_lines.hpp"
#include "stats/logit_fit.hpp"
#include "stats/model_rows.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

// The model's chances are shares among the rated horses. In a race where
// some starters were not rated they are scaled by how often a rated horse
// won such races before that day, once there were this many.
constexpr int racesForUnratedShare = 30;

struct BacktestOptions {
    // A $2 win bet on every horse whose edge at its final odds is at least
    // each of these.
    std::vector<double> edges = {0.0, 0.1, 0.2, 0.3, 0.5};
    // The model is fitted again, on every race before the day, on the first
    // day of a race this many days or more after its last fit once the races
    // before the day are this share more than it was fitted on: a fit on a
    // few more races moves little, and a walk over a large library makes
    // some hundred fits, not one a week.
    int refitDays = 7;
    double refitGrowth = 0.05;
    Bootstrap bootstrap;
    KellyStakes kelly;
};

struct BacktestLine {
    std::string strategy;  // every-horse, favourite, top-pcr, model, combined, kelly
    std::optional<double> edge;
    BetRecord record;
    std::vector<DayNet> days;
};

struct Backtest {
    int races = 0;            // with complete results and every winner's payoff
    int unpaidRaces = 0;      // complete, but a winner's payoff was not typed: not bet
    int incompleteRaces = 0;  // some results, not all: left out
    int oddsRaces = 0;        // of `races`, those with a starter's final odds
    // Of `races`, those the model could bet: fitted by then on enough races,
    // and, where some starters were not rated, enough such races before to
    // say how often a rated horse wins them.
    int modelRaces = 0;
    int fits = 0;
    std::optional<int> firstFitDay;
    int firstFitRaces = 0;
    std::optional<int> firstDay;
    std::optional<int> lastDay;
    std::vector<BacktestLine> lines;
};

// The races, given one at a time in any order, kept as compact rows.
class BacktestRaces {
public:
    void add(const StatsRace& race);
    Backtest run(const BacktestOptions& options = {}) const;

private:
    struct Race {
        int day = 0;
        std::string track;
        int number = 0;
        std::size_t set = 0;  // into bets_
        bool everyStarterRated = false;
        bool ratedWon = false;  // a rated horse won
        BetRace bet;            // its running rated horses, in the order of its rows
    };
    ModelRows fit_;
    std::vector<int> fitDays_;  // the day of each fitted race, by its set
    LogitRows bets_{featureCount};
    std::vector<Race> races_;
    int unpaid_ = 0;
    int incomplete_ = 0;
};

}  // namespace zeltran
