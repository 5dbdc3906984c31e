#include "stats/overlays.hpp"

#include <algorithm>
#include <cmath>

#include "stats/odds_text.hpp"
#include "stats/race_features.hpp"

namespace zeltran {

std::vector<ChanceInterval> chanceIntervals(const OddsModel& model, const StatsRace& race) {
    const RaceFeatures f = raceFeatures(race);
    const std::vector<double> chances = horseChances(model, race);
    std::vector<ChanceInterval> intervals(race.horses.size());
    FeatureRow mean{};
    for (std::size_t r = 0; r < f.rows.size(); ++r) {
        for (std::size_t c = 0; c < featureCount; ++c) mean[c] += chances[f.horse[r]] * f.rows[r][c];
    }
    for (std::size_t r = 0; r < f.rows.size(); ++r) {
        const double p = chances[f.horse[r]];
        FeatureRow g{};
        for (std::size_t c = 0; c < featureCount; ++c) g[c] = p * (f.rows[r][c] - mean[c]);
        double variance = 0;
        for (std::size_t a = 0; a < featureCount; ++a) {
            for (std::size_t b = 0; b < featureCount; ++b)
                variance += g[a] * model.covariance[a * featureCount + b] * g[b];
        }
        const double spread = p * (1 - p);
        // A lone starter's chance, or one the doubles round to 0 or 1, is sure.
        if (spread <= 0 || variance <= 0) {
            intervals[f.horse[r]] = {p, p};
            continue;
        }
        const double logit = std::log(p / (1 - p));
        const double half = intervalZ * std::sqrt(variance) / spread;
        const auto back = [](double v) { return 1 / (1 + std::exp(-v)); };
        intervals[f.horse[r]] = {back(logit - half), back(logit + half)};
    }
    return intervals;
}

double edgeOf(double chance, double oddsToOne) { return chance * (oddsToOne + 1) - 1; }

bool isOverlay(double edge, double least) { return edge >= least - 1e-9; }

std::vector<HorseOdds> raceOdds(const OddsModel& model, const StatsRace& race, const OverlayRule& rule) {
    const std::vector<ChanceInterval> intervals = chanceIntervals(model, race);
    std::optional<std::vector<double>> combined;
    if (rule.stage) combined = combinedChances(*rule.stage, race, horseChances(model, race));
    std::vector<HorseOdds> lines;
    for (const HorseChance& c : chancesInOrder(model, race)) {
        HorseOdds line;
        line.horse = c.horse;
        line.chance = c.chance;
        line.interval = intervals[c.horse];
        line.publicOdds = race.horses[c.horse].publicOdds();
        if (combined) line.combined = (*combined)[c.horse];
        if (line.publicOdds) {
            line.edge = edgeOf(line.combined.value_or(line.chance), *line.publicOdds);
            line.overlay = isOverlay(*line.edge, rule.edge);
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace zeltran
