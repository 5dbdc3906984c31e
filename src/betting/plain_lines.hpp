#pragma once
// The lines of bets no model needs, over races as the backtest sees them:
// every starter with final odds, the public's favourite, the top PCR.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "betting/bet_record.hpp"

namespace zeltran {

// A rated horse of a race the backtest bets on.
struct BetHorse {
    std::optional<double> finalOdds;  // to 1; none when not known
    bool scratched = false;
    bool won = false;                   // finished first, alone or in a dead heat
    std::optional<BetCents> winPayoff;  // the $2 win payoff as typed
    int pcrRank = 0;                    // 1 for the top PCR, ties shared; 0 without a PCR
};

struct BetRace {
    int race = 0;  // its place among the races bet on, for the bootstrap
    int day = 0;
    std::vector<BetHorse> horses;
};

// A race's results can pay its win bets: none of its winners lacks a payoff.
bool paysWinBets(const BetRace& race);

// $2 on a horse: its win payoff back when it won.
Bet winBet(const BetRace& race, const BetHorse& horse);

// Every starter with final odds.
std::vector<Bet> everyHorseBets(std::span<const BetRace> races);
// The starters with the lowest final odds of their race, ties each bet.
std::vector<Bet> favouriteBets(std::span<const BetRace> races);
// The starters of the top PCR of their race, ties each bet.
std::vector<Bet> topPcrBets(std::span<const BetRace> races);

}  // namespace zeltran
