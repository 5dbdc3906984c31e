#pragma once
// What a line of bets came to: its money, its return on the dollar with an
// interval, and the worst it went through on the way.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeltran {

// Money of bets in cents, as the payoffs are kept.
using BetCents = std::int64_t;

// One bet as it was placed and paid: `returned` is the whole return of a
// winning bet (its stake included), 0 for a losing one. Bets come in the
// order they were placed; a race's bets share its `race`.
struct Bet {
    int race = 0;
    int day = 0;
    BetCents stake = 0;
    BetCents returned = 0;
};

struct BetRecord {
    int bets = 0;
    int wins = 0;
    BetCents staked = 0;
    BetCents returned = 0;
    // Net per dollar staked: (returned - staked) / staked; 0 without bets.
    double roi = 0;
    // The 95% bootstrap interval of the ROI, races drawn with replacement.
    double roiLow = 0;
    double roiHigh = 0;
    int longestLosingRun = 0;
    // The largest fall of the running net from its highest point before.
    BetCents maxDrawdown = 0;
};

struct Bootstrap {
    int resamples = 1000;
    std::uint64_t seed = 20261221;
};

BetRecord recordOf(std::span<const Bet> bets, Bootstrap bootstrap = {});

// The running net at the end of each day that had a bet, in day order.
struct DayNet {
    int day = 0;
    BetCents net = 0;
};
std::vector<DayNet> netByDay(std::span<const Bet> bets);

// The running net by day in block characters (UTF-8), at most `width`
// columns: the days are taken in even groups, each column the net at the
// end of its group, the lowest net the lowest block and the highest the
// full one. Empty without days.
std::string netChart(std::span<const DayNet> days, int width);

}  // namespace zeltran
