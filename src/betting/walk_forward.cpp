#include "betting/walk_forward.hpp"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "stats/odds_model.hpp"
#include "stats/overlays.hpp"
#include "stats/race_features.hpp"

namespace zeltran {

namespace {}  // namespace

void BacktestRaces::add(const StatsRace& race) {
    const int fittedBefore = fit_.races();
    fit_.add(race);
    if (fit_.races() > fittedBefore) fitDays_.push_back(race.raceDay);

    const ResultsState results = resultsState(race);
    if (results == ResultsState::incomplete) ++incomplete_;
    if (results != ResultsState::complete) return;

    const RaceFeatures features = raceFeatures(race);
    const std::vector<int> ranks = figureRanks(race, Figure::pcr);
    Race kept;
    kept.day = race.raceDay;
    kept.track = race.track;
    kept.number = race.raceNumber;
    kept.everyStarterRated = race.starters <= static_cast<int>(features.rows.size());
    std::vector<double> x;
    x.reserve(features.rows.size() * featureCount);
    for (std::size_t r = 0; r < features.rows.size(); ++r) {
        const StatsHorse& horse = race.horses[features.horse[r]];
        x.insert(x.end(), features.rows[r].begin(), features.rows[r].end());
        std::optional<BetCents> payoff;
        if (horse.winCents) payoff = *horse.winCents;
        kept.bet.horses.push_back({horse.finalOdds, false, horse.won(), payoff, ranks[features.horse[r]]});
        kept.ratedWon = kept.ratedWon || horse.won();
    }
    if (!paysWinBets(kept.bet)) {
        ++unpaid_;
        return;
    }
    const std::vector<std::uint8_t> none(features.rows.size(), 0);
    kept.set = bets_.sets();
    bets_.addSet(x, none, none);
    races_.push_back(std::move(kept));
}

namespace {

BacktestLine lineOf(std::string strategy, std::optional<double> edge, const std::vector<Bet>& bets,
                    const BacktestOptions& options) {
    return {std::move(strategy), edge, recordOf(bets, options.bootstrap), netByDay(bets)};
}

}  // namespace

Backtest BacktestRaces::run(const BacktestOptions& options) const {
    Backtest result;
    result.races = static_cast<int>(races_.size());
    result.unpaidRaces = unpaid_;
    result.incompleteRaces = incomplete_;

    std::vector<std::size_t> order(races_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(races_[a].day, races_[a].track, races_[a].number) <
               std::tie(races_[b].day, races_[b].track, races_[b].number);
    });
    std::vector<BetRace> inOrder;
    inOrder.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        BetRace bet = races_[order[i]].bet;
        bet.race = static_cast<int>(i);
        bet.day = races_[order[i]].day;
        inOrder.push_back(std::move(bet));
    }
    if (!inOrder.empty()) {
        result.firstDay = inOrder.front().day;
        result.lastDay = inOrder.back().day;
    }

    // The fitted races by day: those before a day are a prefix of them.
    const std::vector<std::size_t> fitOrder = fit_.byDay();
    std::size_t before = 0;
    std::vector<double> coefficients(featureCount, 0.0);
    std::optional<int> lastFit;
    double fittedOn = 0;  // the races of the last fit

    // The races before the day with starters not rated, and those of them a
    // rated horse won: a prefix of the order.
    std::size_t passed = 0;
    int withUnrated = 0;
    int ratedWins = 0;

    std::vector<std::vector<Bet>> modelBets(options.edges.size());
    std::vector<KellyChoice> kellyChoices;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Race& race = races_[order[i]];
        const BetRace& bet = inOrder[i];
        for (; passed < i && races_[order[passed]].day < race.day; ++passed) {
            const Race& earlier = races_[order[passed]];
            if (earlier.everyStarterRated) continue;
            ++withUnrated;
            ratedWins += earlier.ratedWon ? 1 : 0;
        }
        if (std::any_of(bet.horses.begin(), bet.horses.end(), [](const BetHorse& h) { return h.finalOdds; }))
            ++result.oddsRaces;
        while (before < fitOrder.size() && fitDays_[fitOrder[before]] < race.day) ++before;
        const bool due = !lastFit || (race.day - *lastFit >= options.refitDays &&
                                      static_cast<double>(before) >= (1.0 + options.refitGrowth) * fittedOn);
        if (due && before >= static_cast<std::size_t>(racesForOddsLine)) {
            const LogitFit fit = fitLogit(fit_.rows(), std::span(fitOrder).first(before), coefficients, ridgePenalty);
            coefficients = fit.coefficients;
            lastFit = race.day;
            fittedOn = static_cast<double>(before);
            ++result.fits;
            if (!result.firstFitDay) {
                result.firstFitDay = race.day;
                result.firstFitRaces = static_cast<int>(before);
            }
        }
        if (!lastFit || bet.horses.size() < 2) continue;
        double ratedShare = 1.0;
        if (!race.everyStarterRated) {
            if (withUnrated < racesForUnratedShare) continue;
            ratedShare = static_cast<double>(ratedWins) / withUnrated;
        }
        ++result.modelRaces;
        std::vector<double> chances = setChances(bets_, race.set, coefficients);
        for (double& chance : chances) chance *= ratedShare;
        for (std::size_t h = 0; h < bet.horses.size(); ++h) {
            const BetHorse& horse = bet.horses[h];
            if (!horse.finalOdds) continue;
            const double edge = edgeOf(chances[h], *horse.finalOdds);
            for (std::size_t e = 0; e < options.edges.size(); ++e) {
                if (isOverlay(edge, options.edges[e])) modelBets[e].push_back(winBet(bet, horse));
            }
            if (kellyFraction(chances[h], *horse.finalOdds) > 0)
                kellyChoices.push_back(
                    {bet.race, bet.day, chances[h], *horse.finalOdds, horse.won ? horse.winPayoff.value_or(0) : 0});
        }
    }

    result.lines.push_back(lineOf("every-horse", std::nullopt, everyHorseBets(inOrder), options));
    result.lines.push_back(lineOf("favourite", std::nullopt, favouriteBets(inOrder), options));
    result.lines.push_back(lineOf("top-pcr", std::nullopt, topPcrBets(inOrder), options));
    for (std::size_t e = 0; e < options.edges.size(); ++e)
        result.lines.push_back(lineOf("model", options.edges[e], modelBets[e], options));
    result.lines.push_back(lineOf("kelly", std::nullopt, kellyBets(kellyChoices, options.kelly), options));
    return result;
}

}  // namespace zeltran
