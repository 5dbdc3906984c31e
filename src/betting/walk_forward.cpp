/*
 * Collects races one at a time, then replays them in day order to see what several betting rules
 * would have returned. Adding a race offers it to the rows the model is fitted on and, when its
 * results are complete and its rated winners have payoffs, keeps it to be bet on. The replay moves
 * forward by day, refitting now and then on earlier days only, and turns each race's chances into
 * bets before any later race is looked at. The finished lists of bets are summed up at the end,
 * beside the rules that need no model.
 */
#include "betting/walk_forward.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "stats/odds_model.hpp"
#include "stats/overlays.hpp"
#include "stats/race_features.hpp"
#include "stats/second_stage.hpp"

namespace zeltran {

namespace {}  // namespace

void BacktestRaces::add(const StatsRace& race) {
    // The count before and after tells whether the rows kept this race; a day is stored only then,
    // so that fitDays_ stays in step with the sets of fit_.
    const int fittedBefore = fit_.races();
    fit_.add(race);
    if (fit_.races() > fittedBefore) fitDays_.push_back(race.raceDay);

    const ResultsState results = resultsState(race);
    if (results == ResultsState::incomplete) ++incomplete_;
    // A race that stops here has still been offered to the fit above; only the betting side needs
    // complete results.
    if (results != ResultsState::complete) return;

    const RaceFeatures features = raceFeatures(race);
    const std::vector<int> ranks = figureRanks(race, Figure::pcr);
    Race kept;
    kept.day = race.raceDay;
    kept.track = race.track;
    kept.number = race.raceNumber;
    // Fewer rows than starters means some starter has no chance from the model, and the replay
    // then scales the chances down.
    kept.everyStarterRated = race.starters <= static_cast<int>(features.rows.size());
    std::vector<double> x;
    x.reserve(features.rows.size() * featureCount);
    for (std::size_t r = 0; r < features.rows.size(); ++r) {
        // Rows and horses are numbered apart: features.horse[r] is the place in race.horses of row
        // r, and the ranks go by that place too.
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
    // These rows are only used to work out chances, not to fit, so no winner is marked in them.
    const std::vector<std::uint8_t> none(features.rows.size(), 0);
    // Read before addSet, when the count of sets is the index the new one will get.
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
    // Every prefix used below relies on this order by day. Track and number settle the order
    // within a day, so it does not hang on the order the races were added in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(races_[a].day, races_[a].track, races_[a].number) <
               std::tie(races_[b].day, races_[b].track, races_[b].number);
    });
    std::vector<BetRace> inOrder;
    inOrder.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        BetRace bet = races_[order[i]].bet;
        // Numbered by place in the walk, so the bets of one race share a number and neighbouring
        // races differ.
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
    // Carried from one fit to the next, each fit being handed the coefficients of the last.
    std::vector<double> coefficients(featureCount, 0.0);
    std::optional<int> lastFit;
    double fittedOn = 0;  // the races of the last fit

    // The races before the day with starters not rated, and those of them a
    // rated horse won: a prefix of the order.
    std::size_t passed = 0;
    int withUnrated = 0;
    int ratedWins = 0;

    // The second stage walks forward too: on the model's chances of each
    // race bet, which came from a fit on the races before its day (out of
    // sample already), and the public's from the final odds; fitted again
    // with the model, on the races before the day.
    LogitRows stageRows(2);
    std::vector<int> stageDays;
    // One and zero stand for the model's chances alone, with no weight on the public's.
    std::vector<double> stageWeights = {1.0, 0.0};
    std::optional<SecondStage> stage;
    std::vector<std::vector<Bet>> combinedBets(options.edges.size());

    std::vector<std::vector<Bet>> modelBets(options.edges.size());
    std::vector<KellyChoice> kellyChoices;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Race& race = races_[order[i]];
        const BetRace& bet = inOrder[i];
        // Stops at the first race of the same day, so the day's own results do not enter the share
        // used for it.
        for (; passed < i && races_[order[passed]].day < race.day; ++passed) {
            const Race& earlier = races_[order[passed]];
            if (earlier.everyStarterRated) continue;
            ++withUnrated;
            ratedWins += earlier.ratedWon ? 1 : 0;
        }
        if (std::any_of(bet.horses.begin(), bet.horses.end(), [](const BetHorse& h) { return h.finalOdds; }))
            ++result.oddsRaces;
        while (before < fitOrder.size() && fitDays_[fitOrder[before]] < race.day) ++before;
        // Both conditions must hold after the first fit: one made on day 100 with 1000 races is
        // due again from day 107, once 1050 races lie before the day.
        const bool due = !lastFit || (race.day - *lastFit >= options.refitDays &&
                                      static_cast<double>(before) >= (1.0 + options.refitGrowth) * fittedOn);
        if (due && before >= static_cast<std::size_t>(racesForOddsLine)) {
            const LogitFit fit = fitLogit(fit_.rows(), std::span(fitOrder).first(before), coefficients, ridgePenalty);
            coefficients = fit.coefficients;
            lastFit = race.day;
            fittedOn = static_cast<double>(before);
            ++result.fits;
            std::vector<std::size_t> earlier;
            // stageDays grows in walk order, so the sets before today are a prefix; those already
            // added for today's earlier races are left out.
            for (std::size_t set = 0; set < stageDays.size() && stageDays[set] < race.day; ++set)
                earlier.push_back(set);
            if (earlier.size() >= static_cast<std::size_t>(racesForSecondStage)) {
                const LogitFit second = fitLogit(stageRows, earlier, stageWeights, ridgePenalty);
                stageWeights = second.coefficients;
                stage = SecondStage{stageWeights[0], stageWeights[1]};
            }
            if (!result.firstFitDay) {
                result.firstFitDay = race.day;
                result.firstFitRaces = static_cast<int>(before);
            }
        }
        // Until the first fit there are no chances to bet on, and a lone rated horse would hold
        // the whole share.
        if (!lastFit || bet.horses.size() < 2) continue;
        double ratedShare = 1.0;
        if (!race.everyStarterRated) {
            if (withUnrated < racesForUnratedShare) continue;
            // If rated horses won 24 of 30 such races the share is 0.8, and a chance of 0.25
            // becomes 0.20.
            ratedShare = static_cast<double>(ratedWins) / withUnrated;
        }
        ++result.modelRaces;
        std::vector<double> chances = setChances(bets_, race.set, coefficients);
        // The public's chance among the rated starters, where each has final odds.
        const bool allOdds =
            std::all_of(bet.horses.begin(), bet.horses.end(), [](const BetHorse& h) { return h.finalOdds; });
        std::vector<double> combined;
        if (allOdds) {
            double book = 0;
            // Odds of 1 and 3 give 0.5 and 0.25, a book of 0.75; dividing by it makes the public's
            // chances 2/3 and 1/3, which sum to one.
            for (const BetHorse& h : bet.horses) book += 1 / (*h.finalOdds + 1);
            std::vector<double> x;
            std::vector<std::uint8_t> won;
            double top = -HUGE_VAL;
            std::vector<double> score;
            for (std::size_t h = 0; h < bet.horses.size(); ++h) {
                // The floor keeps the logarithm finite when a chance has come out as zero.
                const double logModel = std::log(std::max(chances[h], 1e-300));
                const double logPublic = std::log(1 / (*bet.horses[h].finalOdds + 1) / book);
                x.push_back(logModel);
                x.push_back(logPublic);
                won.push_back(bet.horses[h].won ? 1 : 0);
                if (stage) {
                    score.push_back(stage->modelWeight * logModel + stage->publicWeight * logPublic);
                    top = std::max(top, score.back());
                }
            }
            if (stage) {
                double sum = 0;
                // Taking off the top score first makes the largest term exactly 1, so the sum
                // cannot underflow to zero.
                for (double& v : score) sum += v = std::exp(v - top);
                for (double& v : score) combined.push_back(v / sum * ratedShare);
            }
            const std::vector<std::uint8_t> marks(won.size(), 0);
            // A race won by an unrated horse has no winner among these rows, so it teaches the
            // second stage nothing and is left out.
            if (std::any_of(won.begin(), won.end(), [](std::uint8_t w) { return w != 0; })) {
                stageRows.addSet(x, won, marks);
                stageDays.push_back(race.day);
            }
        }
        // Scaled only now, because the second stage takes the unscaled chances and applies the
        // share to its own result.
        for (double& chance : chances) chance *= ratedShare;
        for (std::size_t h = 0; h < bet.horses.size(); ++h) {
            const BetHorse& horse = bet.horses[h];
            if (!horse.finalOdds) continue;
            const double edge = edgeOf(chances[h], *horse.finalOdds);
            for (std::size_t e = 0; e < options.edges.size(); ++e) {
                if (isOverlay(edge, options.edges[e])) modelBets[e].push_back(winBet(bet, horse));
            }
            // Empty until the second stage has been fitted, and in races where some horse lacks
            // final odds.
            if (!combined.empty()) {
                const double combinedEdge = edgeOf(combined[h], *horse.finalOdds);
                for (std::size_t e = 0; e < options.edges.size(); ++e) {
                    if (isOverlay(combinedEdge, options.edges[e])) combinedBets[e].push_back(winBet(bet, horse));
                }
            }
            // Choices are gathered in walk order, with a race's horses together, as kellyBets
            // needs to find where each race begins.
            if (kellyFraction(chances[h], *horse.finalOdds) > 0)
                kellyChoices.push_back(
                    {bet.race, bet.day, chances[h], *horse.finalOdds, horse.won ? horse.winPayoff.value_or(0) : 0});
        }
    }

    // These three bet from the first race on, while the model's lines start only after its first
    // fit, so they cover different races.
    result.lines.push_back(lineOf("every-horse", std::nullopt, everyHorseBets(inOrder), options));
    result.lines.push_back(lineOf("favourite", std::nullopt, favouriteBets(inOrder), options));
    result.lines.push_back(lineOf("top-pcr", std::nullopt, topPcrBets(inOrder), options));
    for (std::size_t e = 0; e < options.edges.size(); ++e)
        result.lines.push_back(lineOf("model", options.edges[e], modelBets[e], options));
    for (std::size_t e = 0; e < options.edges.size(); ++e)
        result.lines.push_back(lineOf("combined", options.edges[e], combinedBets[e], options));
    result.lines.push_back(lineOf("kelly", std::nullopt, kellyBets(kellyChoices, options.kelly), options));
    return result;
}

}  // namespace zeltran
