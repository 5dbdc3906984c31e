#pragma once
// Stakes by a fraction of the Kelly criterion, from a bankroll that grows
// and shrinks with the bets.
#include <span>
#include <vector>

#include "betting/bet_record.hpp"

namespace zeltran {

// A horse the line would bet on: the chance it is given, the odds it is
// bet at (to 1), and how it came out.
struct KellyChoice {
    int race = 0;
    int day = 0;
    double chance = 0;
    double odds = 0;
    BetCents winPayoff = 0;  // the $2 win payoff when it won, else 0
};

struct KellyStakes {
    BetCents bankroll = 100000;  // 1,000 units, in hundredths
    double fraction = 0.25;
    // Stakes are shares of the bankroll up to this, a thousand times the
    // start: past it a winning line's stakes stop growing, as no pool would
    // take them at the same odds (and its money stays within bounds).
    BetCents ceiling = 100000000;
};

// The Kelly fraction of the bankroll for a chance at odds to 1: the edge
// over the odds, chance - (1 - chance) / odds; never below 0.
double kellyFraction(double chance, double odds);

// The bets in the order given, each staked at the fraction of its Kelly
// share of the bankroll as it stood when its race began (so horses of one
// race do not stake on each other's outcome), in hundredths of a unit; a
// winner returns its stake times its payoff per $2 over 2.
std::vector<Bet> kellyBets(std::span<const KellyChoice> choices, KellyStakes stakes = {});

}  // namespace zeltran
