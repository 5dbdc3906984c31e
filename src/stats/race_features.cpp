#include "stats/race_features.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zeltran {
namespace {

constexpr std::array<std::pair<Feature, Figure>, 5> standardised = {{
    {Feature::pcr, Figure::pcr},
    {Feature::abilityTime, Figure::abilityTime},
    {Feature::esi, Figure::esi},
    {Feature::fsi, Figure::fsi},
    {Feature::avgClass, Figure::avgClass},
}};

double& at(FeatureRow& row, Feature f) { return row[static_cast<std::size_t>(f)]; }

}  // namespace

RaceFeatures raceFeatures(const StatsRace& race) {
    RaceFeatures features;
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].scratched) continue;
        const StatsHorse& h = race.horses[i];
        FeatureRow row{};
        at(row, Feature::recPlus) = h.rec == Rec::plus;
        at(row, Feature::recMinus) = h.rec == Rec::minus;
        at(row, Feature::recLayoff) = h.rec == Rec::fitAfterLayoff;
        const bool rated = h.pcr.has_value();
        at(row, Feature::ratingBracketed) = rated && h.ratingBracketed;
        at(row, Feature::noRating) = !rated;
        at(row, Feature::abilityBracketed) = h.abilitySeconds && h.abilityBracketed;
        at(row, Feature::noAbilityTime) = !h.abilitySeconds;
        features.rows.push_back(row);
        features.horse.push_back(i);
    }
    // Each runner's figure once: the model's rows make this for every race of the library.
    std::vector<std::optional<double>> merits(features.horse.size());
    for (const auto& [feature, figure] : standardised) {
        double sum = 0;
        int count = 0;
        for (std::size_t r = 0; r < merits.size(); ++r) {
            merits[r] = figureMerit(race.horses[features.horse[r]], figure);
            if (merits[r]) {
                sum += *merits[r];
                ++count;
            }
        }
        if (count < 2) continue;
        const double mean = sum / count;
        double squares = 0;
        for (const std::optional<double>& v : merits) {
            if (v) squares += (*v - mean) * (*v - mean);
        }
        const double spread = std::sqrt(squares / count);
        if (spread < 1e-9 * std::max(1.0, std::abs(mean))) continue;
        for (std::size_t r = 0; r < features.rows.size(); ++r) {
            if (merits[r]) at(features.rows[r], feature) = (*merits[r] - mean) / spread;
        }
    }
    return features;
}

}  // namespace zeltran
