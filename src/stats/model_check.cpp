#include "stats/model_check.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "stats/model_rows.hpp"

namespace zeltran {
namespace {

// A race's chances by one rule, beside what happened: its running horses
// in entry order.
struct Tried {
    std::vector<double> chance;
    std::vector<double> won;  // the share of the win
};

std::vector<double> winShares(const LogitRows& rows, std::size_t set) {
    std::vector<double> won(rows.setRows(set), 0.0);
    for (std::size_t i = 0; i < won.size(); ++i) {
        if (rows.chosen(set, i)) won[i] = 1.0 / rows.chosenCount(set);
    }
    return won;
}

bool topPcr(const LogitRows& rows, std::size_t set, std::size_t i) {
    return (rows.mark(set, i) & ModelRows::topPcrMark) != 0;
}

std::size_t topPcrHorses(const LogitRows& rows, std::size_t set) {
    std::size_t top = 0;
    for (std::size_t i = 0; i < rows.setRows(set); ++i) top += topPcr(rows, set, i);
    return top;
}

// The chance the top PCR gets: the horses of the top PCR together get
// `topShare`, the others the rest; all alike where no horse stands apart.
std::vector<double> topPcrChances(const LogitRows& rows, std::size_t set, double topShare) {
    const std::size_t running = rows.setRows(set);
    const std::size_t top = topPcrHorses(rows, set);
    std::vector<double> chance(running, 0.0);
    for (std::size_t i = 0; i < running; ++i) {
        if (top == 0 || top == running) {
            chance[i] = 1.0 / static_cast<double>(running);
        } else {
            chance[i] = topPcr(rows, set, i) ? topShare / static_cast<double>(top)
                                             : (1 - topShare) / static_cast<double>(running - top);
        }
    }
    return chance;
}

// The win share of the top PCR's horses in the races where it stood apart.
double topPcrShare(const LogitRows& rows, std::span<const std::size_t> sets) {
    double won = 0;
    int counted = 0;
    for (const std::size_t set : sets) {
        const std::size_t top = topPcrHorses(rows, set);
        if (top == 0 || top == rows.setRows(set)) continue;
        const std::vector<double> shares = winShares(rows, set);
        double topWon = 0;
        for (std::size_t i = 0; i < shares.size(); ++i) topWon += topPcr(rows, set, i) ? shares[i] : 0;
        won += topWon;
        ++counted;
    }
    // Never certain either way: a rule that calls a race sure has no log-likelihood.
    return counted == 0 ? 0.5 : std::clamp(won / counted, 0.001, 0.999);
}

CheckedModel checked(const std::vector<Tried>& tried) {
    CheckedModel out;
    std::vector<std::pair<double, double>> horses;  // chance, won
    double topWins = 0;
    for (const Tried& t : tried) {
        double best = 0;
        for (std::size_t i = 0; i < t.chance.size(); ++i) {
            best = std::max(best, t.chance[i]);
            out.logLikelihood += t.won[i] > 0 ? t.won[i] * std::log(t.chance[i]) : 0;
            horses.emplace_back(t.chance[i], t.won[i]);
        }
        out.uniformLogLikelihood -= std::log(static_cast<double>(t.chance.size()));
        int atBest = 0;
        double bestWon = 0;
        for (std::size_t i = 0; i < t.chance.size(); ++i) {
            if (t.chance[i] < best * (1 - 1e-12)) continue;
            ++atBest;
            bestWon += t.won[i];
        }
        topWins += bestWon / atBest;
    }
    out.topPickWinPct = tried.empty() ? 0 : 100 * topWins / static_cast<double>(tried.size());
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

std::optional<ModelCheck> checkModel(const ModelRows& data, const FeatureRow& start) {
    if (data.races() < racesForOddsLine) return std::nullopt;
    const std::vector<std::size_t> byDay = data.byDay();
    const std::size_t older = byDay.size() - byDay.size() / 5;
    const std::span<const std::size_t> fitted(byDay.data(), older);
    const std::span<const std::size_t> newest(byDay.data() + older, byDay.size() - older);

    const LogitRows& rows = data.rows();
    const LogitFit fit = fitLogit(rows, fitted, start, ridgePenalty);
    const double topShare = topPcrShare(rows, fitted);
    std::vector<Tried> byModel;
    std::vector<Tried> byTopPcr;
    for (const std::size_t set : newest) {
        byModel.push_back({setChances(rows, set, fit.coefficients), winShares(rows, set)});
        byTopPcr.push_back({topPcrChances(rows, set, topShare), winShares(rows, set)});
    }
    ModelCheck check;
    check.fittedRaces = static_cast<int>(fitted.size());
    check.triedRaces = static_cast<int>(newest.size());
    check.model = checked(byModel);
    check.topPcr = checked(byTopPcr);
    return check;
}

std::optional<ModelCheck> checkModel(const std::vector<StatsRace>& races) {
    ModelRows data;
    for (const StatsRace& race : races) data.add(race);
    return checkModel(data);
}

}  // namespace zeltran
