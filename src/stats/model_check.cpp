#include "stats/model_check.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zeltran {
namespace {

// A race's chances by one rule, beside what happened.
struct Tried {
    std::vector<double> chance;  // by index into the race's horses
    std::vector<double> won;     // the share of the win
};

std::vector<double> winShares(const StatsRace& race) {
    int winners = 0;
    for (const StatsHorse& h : race.horses) winners += h.won();
    std::vector<double> won(race.horses.size(), 0.0);
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].won()) won[i] = 1.0 / winners;
    }
    return won;
}

// The chance the top PCR gets: the horses of the top PCR together get
// `topShare`, the others the rest; all alike where no horse stands apart.
std::vector<double> topPcrChances(const StatsRace& race, double topShare) {
    const std::vector<int> ranks = figureRanks(race, Figure::pcr);
    int running = 0;
    int top = 0;
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].scratched) continue;
        ++running;
        top += ranks[i] == 1;
    }
    std::vector<double> chance(race.horses.size(), 0.0);
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].scratched) continue;
        if (top == 0 || top == running) {
            chance[i] = 1.0 / running;
        } else {
            chance[i] = ranks[i] == 1 ? topShare / top : (1 - topShare) / (running - top);
        }
    }
    return chance;
}

// The win share of the top PCR's horses in the races where it stood apart.
double topPcrShare(const std::vector<StatsRace>& races) {
    double won = 0;
    int counted = 0;
    for (const StatsRace& race : races) {
        const std::vector<int> ranks = figureRanks(race, Figure::pcr);
        const std::vector<double> shares = winShares(race);
        int running = 0;
        int top = 0;
        double topWon = 0;
        for (std::size_t i = 0; i < race.horses.size(); ++i) {
            if (race.horses[i].scratched) continue;
            ++running;
            if (ranks[i] == 1) {
                ++top;
                topWon += shares[i];
            }
        }
        if (top == 0 || top == running) continue;
        won += topWon;
        ++counted;
    }
    // Never certain either way: a rule that calls a race sure has no log-likelihood.
    return counted == 0 ? 0.5 : std::clamp(won / counted, 0.001, 0.999);
}

CheckedModel checked(const std::vector<StatsRace>& races, const std::vector<Tried>& tried) {
    CheckedModel out;
    std::vector<std::pair<double, double>> horses;  // chance, won
    double topWins = 0;
    for (std::size_t r = 0; r < races.size(); ++r) {
        const Tried& t = tried[r];
        int running = 0;
        double best = 0;
        for (std::size_t i = 0; i < t.chance.size(); ++i) {
            if (races[r].horses[i].scratched) continue;
            ++running;
            best = std::max(best, t.chance[i]);
            out.logLikelihood += t.won[i] > 0 ? t.won[i] * std::log(t.chance[i]) : 0;
            horses.emplace_back(t.chance[i], t.won[i]);
        }
        out.uniformLogLikelihood -= std::log(static_cast<double>(running));
        int atBest = 0;
        double bestWon = 0;
        for (std::size_t i = 0; i < t.chance.size(); ++i) {
            if (races[r].horses[i].scratched || t.chance[i] < best * (1 - 1e-12)) continue;
            ++atBest;
            bestWon += t.won[i];
        }
        topWins += bestWon / atBest;
    }
    out.topPickWinPct = races.empty() ? 0 : 100 * topWins / static_cast<double>(races.size());
    // By chance alone: among equal chances the winners must not gather at the end.
    std::stable_sort(horses.begin(), horses.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t n = horses.size();
    for (std::size_t d = 0; d < 10; ++d) {
        const std::size_t from = n * d / 10;
        const std::size_t to = n * (d + 1) / 10;
        CalibrationRow row;
        row.horses = static_cast<int>(to - from);
        double predicted = 0;
        double won = 0;
        for (std::size_t i = from; i < to; ++i) {
            predicted += horses[i].first;
            won += horses[i].second;
        }
        if (row.horses > 0) {
            row.predictedPct = 100 * predicted / row.horses;
            row.observedPct = 100 * won / row.horses;
        }
        out.deciles.push_back(row);
    }
    return out;
}

}  // namespace

std::optional<ModelCheck> checkModel(const std::vector<StatsRace>& races) {
    std::vector<StatsRace> usable;
    for (const StatsRace& race : races) {
        if (resultsState(race) == ResultsState::complete && fitUse(race) == FitUse::fitted) usable.push_back(race);
    }
    if (static_cast<int>(usable.size()) < racesForOddsLine) return std::nullopt;
    std::stable_sort(usable.begin(), usable.end(), [](const StatsRace& a, const StatsRace& b) {
        return std::tie(a.raceDay, a.track, a.raceNumber) < std::tie(b.raceDay, b.track, b.raceNumber);
    });
    const std::size_t older = usable.size() - usable.size() / 5;
    const std::vector<StatsRace> fitted(usable.begin(), usable.begin() + static_cast<std::ptrdiff_t>(older));
    const std::vector<StatsRace> newest(usable.begin() + static_cast<std::ptrdiff_t>(older), usable.end());

    const OddsModel model = fitOddsModel(fitted);
    const double topShare = topPcrShare(fitted);
    std::vector<Tried> byModel;
    std::vector<Tried> byTopPcr;
    for (const StatsRace& race : newest) {
        byModel.push_back({horseChances(model, race), winShares(race)});
        byTopPcr.push_back({topPcrChances(race, topShare), winShares(race)});
    }
    ModelCheck check;
    check.fittedRaces = static_cast<int>(fitted.size());
    check.triedRaces = static_cast<int>(newest.size());
    check.model = checked(newest, byModel);
    check.topPcr = checked(newest, byTopPcr);
    return check;
}

}  // namespace zeltran
