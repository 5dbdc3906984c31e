#include "stats/second_stage.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "stats/logit_fit.hpp"
#include "stats/model_rows.hpp"

namespace zeltran {
namespace {

std::optional<double> oddsOf(const StatsHorse& horse, OddsSource source) {
    return source == OddsSource::final ? horse.finalOdds : horse.publicOdds();
}

std::vector<double> winShares(const LogitRows& rows, std::size_t set) {
    std::vector<double> won(rows.setRows(set), 0.0);
    for (std::size_t i = 0; i < won.size(); ++i) {
        if (rows.chosen(set, i)) won[i] = 1.0 / rows.chosenCount(set);
    }
    return won;
}

// The second stage's two terms of each horse of the sets, as rows.
LogitRows stageRows(const LogitRows& model, const PublicRows& crowd, const CrossFitted& fitted) {
    LogitRows rows(2);
    std::vector<double> x;
    std::vector<std::uint8_t> chosen;
    for (std::size_t s = 0; s < fitted.sets.size(); ++s) {
        const std::size_t set = fitted.sets[s];
        const std::span<const double> logPublic = crowd.logPublic(set);
        x.clear();
        chosen.clear();
        for (std::size_t i = 0; i < logPublic.size(); ++i) {
            x.push_back(std::log(fitted.chances[s][i]));
            x.push_back(logPublic[i]);
            chosen.push_back(model.chosen(set, i) ? 1 : 0);
        }
        const std::vector<std::uint8_t> marks(chosen.size(), 0);
        rows.addSet(x, chosen, marks);
    }
    return rows;
}

SecondStage stageOf(const LogitRows& rows) {
    const std::array<double, 2> start = {1.0, 0.0};
    const LogitFit fit = fitLogit(rows, start, ridgePenalty);
    SecondStage stage;
    stage.modelWeight = fit.coefficients[0];
    stage.publicWeight = fit.coefficients[1];
    stage.modelError = std::sqrt(std::max(0.0, fit.covariance[0]));
    stage.publicError = std::sqrt(std::max(0.0, fit.covariance[3]));
    stage.races = static_cast<int>(rows.sets());
    stage.logLikelihood = fit.logLikelihood;
    for (std::size_t set = 0; set < rows.sets(); ++set)
        stage.uniformLogLikelihood -= std::log(static_cast<double>(rows.setRows(set)));
    return stage;
}

// The combined chances of one race's rows from its terms.
std::vector<double> combine(const SecondStage& stage, std::span<const double> model,
                            std::span<const double> logPublic) {
    std::vector<double> score(model.size());
    double top = -HUGE_VAL;
    for (std::size_t i = 0; i < score.size(); ++i) {
        score[i] = stage.modelWeight * std::log(model[i]) + stage.publicWeight * logPublic[i];
        top = std::max(top, score[i]);
    }
    double sum = 0;
    for (double& s : score) sum += s = std::exp(s - top);
    for (double& s : score) s /= sum;
    return score;
}

int withOdds(const PublicRows& crowd, std::span<const std::size_t> sets) {
    return static_cast<int>(std::count_if(sets.begin(), sets.end(), [&](std::size_t s) { return crowd.hasOdds(s); }));
}

}  // namespace

std::optional<std::vector<double>> publicChances(const StatsRace& race, OddsSource source) {
    std::vector<double> chances(race.horses.size(), 0.0);
    double book = 0;
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].scratched) continue;
        const std::optional<double> odds = oddsOf(race.horses[i], source);
        if (!odds || !(*odds > 0) || !std::isfinite(*odds)) return std::nullopt;
        book += chances[i] = 1 / (*odds + 1);
    }
    if (book <= 0) return std::nullopt;
    for (double& c : chances) c /= book;
    return chances;
}

std::optional<std::vector<double>> combinedChances(const SecondStage& stage, const StatsRace& race,
                                                   const std::vector<double>& modelChances, OddsSource source) {
    if (modelChances.size() != race.horses.size()) throw std::invalid_argument("chances of another race");
    const std::optional<std::vector<double>> crowd = publicChances(race, source);
    if (!crowd) return std::nullopt;
    std::vector<double> model;
    std::vector<double> logPublic;
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].scratched) continue;
        // A model's chance is never 0, but a caller's rounding may make it so.
        model.push_back(std::max(modelChances[i], 1e-300));
        logPublic.push_back(std::log((*crowd)[i]));
    }
    const std::vector<double> combined = combine(stage, model, logPublic);
    std::vector<double> out(race.horses.size(), 0.0);
    std::size_t r = 0;
    for (std::size_t i = 0; i < race.horses.size(); ++i)
        if (!race.horses[i].scratched) out[i] = combined[r++];
    return out;
}

void PublicRows::add(const StatsRace& race, ModelRows& data) {
    const int before = data.races();
    if (static_cast<std::size_t>(before) != days_.size()) throw std::logic_error("model rows of other races");
    data.add(race);
    if (data.races() == before) return;
    days_.push_back(race.raceDay);
    // The rows are the race's starters in entry order, as the model's.
    const std::optional<std::vector<double>> crowd = publicChances(race, OddsSource::final);
    if (!crowd) {
        first_.push_back(none);
        count_.push_back(0);
        return;
    }
    first_.push_back(static_cast<std::uint32_t>(logPublic_.size()));
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].scratched) continue;
        logPublic_.push_back(std::log((*crowd)[i]));
        ++count;
    }
    count_.push_back(count);
    ++withOdds_;
}

std::span<const double> PublicRows::logPublic(std::size_t set) const {
    return {logPublic_.data() + first_[set], count_[set]};
}

std::vector<int> foldsByDate(const PublicRows& crowd, std::span<const std::size_t> sets) {
    std::vector<int> fold(sets.size(), 0);
    const std::size_t n = sets.size();
    for (std::size_t p = 0; p < n; ++p) {
        fold[p] = static_cast<int>(p * crossFolds / n);
        if (p > 0 && crowd.day(sets[p]) == crowd.day(sets[p - 1])) fold[p] = fold[p - 1];
    }
    return fold;
}

CrossFitted crossFit(const ModelRows& data, const PublicRows& crowd, std::span<const std::size_t> sets,
                     const FeatureRow& start) {
    const std::vector<int> fold = foldsByDate(crowd, sets);
    const LogitRows& rows = data.rows();
    CrossFitted out;
    std::vector<std::vector<double>> chances(sets.size());
    std::vector<std::size_t> others;
    for (int f = 0; f < crossFolds; ++f) {
        others.clear();
        bool any = false;
        for (std::size_t p = 0; p < sets.size(); ++p) {
            if (fold[p] != f) others.push_back(sets[p]);
            any = any || (fold[p] == f && crowd.hasOdds(sets[p]));
        }
        if (!any || others.empty()) continue;
        const LogitFit fit = fitLogit(rows, others, start, ridgePenalty);
        for (std::size_t p = 0; p < sets.size(); ++p) {
            if (fold[p] == f && crowd.hasOdds(sets[p])) chances[p] = setChances(rows, sets[p], fit.coefficients);
        }
    }
    for (std::size_t p = 0; p < sets.size(); ++p) {
        if (chances[p].empty()) continue;
        out.sets.push_back(sets[p]);
        out.fold.push_back(fold[p]);
        out.chances.push_back(std::move(chances[p]));
    }
    return out;
}

std::optional<SecondStage> fitSecondStage(const ModelRows& data, const PublicRows& crowd, const FeatureRow& start) {
    if (crowd.races() < racesForSecondStage) return std::nullopt;
    const std::vector<std::size_t> byDay = data.byDay();
    const CrossFitted fitted = crossFit(data, crowd, byDay, start);
    return stageOf(stageRows(data.rows(), crowd, fitted));
}

std::optional<SecondStageCheck> checkSecondStage(const ModelRows& data, const PublicRows& crowd,
                                                 const FeatureRow& start) {
    if (data.races() < racesForOddsLine) return std::nullopt;
    const std::vector<std::size_t> byDay = data.byDay();
    const std::size_t older = byDay.size() - byDay.size() / 5;
    const std::span<const std::size_t> fitted(byDay.data(), older);
    const std::span<const std::size_t> newest(byDay.data() + older, byDay.size() - older);
    if (withOdds(crowd, fitted) < racesForSecondStage || withOdds(crowd, newest) == 0) return std::nullopt;

    const LogitRows& rows = data.rows();
    const SecondStage stage = stageOf(stageRows(rows, crowd, crossFit(data, crowd, fitted, start)));
    const LogitFit model = fitLogit(rows, fitted, start, ridgePenalty);
    std::vector<std::vector<double>> byPublic;
    std::vector<std::vector<double>> byModel;
    std::vector<std::vector<double>> byBoth;
    std::vector<std::vector<double>> won;
    for (const std::size_t set : newest) {
        if (!crowd.hasOdds(set)) continue;
        const std::span<const double> logPublic = crowd.logPublic(set);
        std::vector<double> p(logPublic.size());
        std::transform(logPublic.begin(), logPublic.end(), p.begin(), [](double v) { return std::exp(v); });
        byPublic.push_back(std::move(p));
        byModel.push_back(setChances(rows, set, model.coefficients));
        byBoth.push_back(combine(stage, byModel.back(), logPublic));
        won.push_back(winShares(rows, set));
    }
    SecondStageCheck check;
    check.fittedRaces = stage.races;
    check.triedRaces = static_cast<int>(won.size());
    check.crowd = heldOut(byPublic, won);
    check.model = heldOut(byModel, won);
    check.combined = heldOut(byBoth, won);
    return check;
}

HeldOut heldOut(std::span<const std::vector<double>> chance, std::span<const std::vector<double>> won) {
    HeldOut out;
    double topWins = 0;
    for (std::size_t r = 0; r < chance.size(); ++r) {
        const std::vector<double>& c = chance[r];
        double best = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            best = std::max(best, c[i]);
            if (won[r][i] > 0) out.logLikelihood += won[r][i] * std::log(c[i]);
        }
        out.uniformLogLikelihood -= std::log(static_cast<double>(c.size()));
        int atBest = 0;
        double bestWon = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (c[i] < best * (1 - 1e-12)) continue;
            ++atBest;
            bestWon += won[r][i];
        }
        topWins += bestWon / atBest;
    }
    out.topPickWinPct = chance.empty() ? 0 : 100 * topWins / static_cast<double>(chance.size());
    return out;
}

}  // namespace zeltran
