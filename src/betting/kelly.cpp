/*
 * Turns chances and odds into stakes and plays them in order, each bet settled at once so that its
 * gain or loss moves the bankroll the next race stakes from.
 */
#include "betting/kelly.hpp"

#include <algorithm>
#include <cmath>

namespace zeltran {

double kellyFraction(double chance, double odds) {
    if (odds <= 0) return 0;
    // At odds 2 a chance of 0.4 gives 0.4 - 0.6 / 2 = 0.1; a chance of 0.3 gives -0.05, so 0.
    return std::max(0.0, chance - (1.0 - chance) / odds);
}

std::vector<Bet> kellyBets(std::span<const KellyChoice> choices, KellyStakes stakes) {
    std::vector<Bet> bets;
    BetCents bankroll = stakes.bankroll;
    BetCents atRaceStart = bankroll;
    int race = -1;
    for (const KellyChoice& choice : choices) {
        if (bets.empty() || choice.race != race) {
            race = choice.race;
            atRaceStart = std::min(bankroll, stakes.ceiling);
        }
        const double share = stakes.fraction * kellyFraction(choice.chance, choice.odds);
        // Capped by the bankroll as it stands now, since earlier bets of the same race may already
        // have lowered it below the share.
        const auto stake =
            std::min(bankroll, static_cast<BetCents>(std::llround(share * static_cast<double>(atRaceStart))));
        if (stake <= 0) continue;
        // The stake's share of a $2 payoff; in doubles, as a bankroll grown
        // large times a payoff would overflow the cents.
        const auto returned = static_cast<BetCents>(
            std::floor(static_cast<double>(stake) * static_cast<double>(choice.winPayoff) / 200.0));
        bankroll += returned - stake;
        bets.push_back({choice.race, choice.day, stake, returned});
    }
    return bets;
}

}  // namespace zeltran
