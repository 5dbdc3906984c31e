/*
 * Builds flat win bets over a list of races, one list of bets for each simple rule. The rules
 * differ only in the test they hand to one shared loop, which passes over races with a winner
 * lacking a payoff and horses that were scratched.
 */
#include "betting/plain_lines.hpp"

#include <algorithm>

namespace zeltran {

namespace {

constexpr BetCents twoDollars = 200;

bool starts(const BetHorse& horse) { return !horse.scratched; }

template <typename Pick>
std::vector<Bet> betsOn(std::span<const BetRace> races, Pick pick) {
    std::vector<Bet> bets;
    for (const BetRace& race : races) {
        if (!paysWinBets(race)) continue;
        for (const BetHorse& horse : race.horses) {
            if (starts(horse) && pick(race, horse)) bets.push_back(winBet(race, horse));
        }
    }
    return bets;
}

std::optional<double> lowestOdds(const BetRace& race) {
    std::optional<double> lowest;
    for (const BetHorse& horse : race.horses) {
        if (starts(horse) && horse.finalOdds && (!lowest || *horse.finalOdds < *lowest)) lowest = horse.finalOdds;
    }
    return lowest;
}

}  // namespace

bool paysWinBets(const BetRace& race) {
    // A race with no winner among its horses passes too, and its bets then all lose.
    return std::none_of(race.horses.begin(), race.horses.end(),
                        [](const BetHorse& horse) { return horse.won && !horse.winPayoff; });
}

Bet winBet(const BetRace& race, const BetHorse& horse) {
    return {race.race, race.day, twoDollars, horse.won ? horse.winPayoff.value_or(0) : 0};
}

std::vector<Bet> everyHorseBets(std::span<const BetRace> races) {
    return betsOn(races, [](const BetRace&, const BetHorse& horse) { return horse.finalOdds.has_value(); });
}

std::vector<Bet> favouriteBets(std::span<const BetRace> races) {
    return betsOn(races, [](const BetRace& race, const BetHorse& horse) {
        const std::optional<double> lowest = lowestOdds(race);
        // Exact equality is enough, as the lowest is a copy of one of these same values; tied
        // horses all match.
        return horse.finalOdds && lowest && *horse.finalOdds == *lowest;
    });
}

std::vector<Bet> topPcrBets(std::span<const BetRace> races) {
    return betsOn(races, [](const BetRace&, const BetHorse& horse) { return horse.pcrRank == 1; });
}

}  // namespace zeltran
