#pragma once
// What the odds model sees of each horse: its five figures standardised
// within its race (so a PCR of 120 means as much in a cheap race as in a
// stakes), and the marks and brackets as 0/1 flags. A conditional logit
// is blind to a shift within a race, so the flags need no centring.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "stats/stats_race.hpp"

namespace zeltran {

enum class Feature : std::size_t {
    pcr,               // standardised within the race
    abilityTime,       // the faster, the higher; standardised
    esi,               // standardised
    fsi,               // standardised
    avgClass,          // standardised
    recPlus,           // Rec "+"
    recMinus,          // Rec "-"
    recLayoff,         // Rec "L": fit after a long layoff
    ratingBracketed,   // ESI, FSI, AvgClass and PCR in brackets
    noRating,          // too few races for any of them
    abilityBracketed,  // the Ability Time in brackets
    noAbilityTime,
};
constexpr std::size_t featureCount = 12;
static_assert(featureCount == static_cast<std::size_t>(Feature::noAbilityTime) + 1,
              "noAbilityTime is the last feature");

// As the model's table names them.
constexpr std::array<std::string_view, featureCount> featureNames = {
    "PCR",   "Ability Time", "ESI",        "FSI",    "AvgClass",       "Rec +",
    "Rec -", "Rec L",        "PCR in [ ]", "no PCR", "Ability in [ ]", "no Ability Time",
};

using FeatureRow = std::array<double, featureCount>;

// One row per horse of the race that ran (not scratched), in entry order;
// `horse` gives each row's index into race.horses. A figure no other
// starter has to compare with, or that all share, stands at 0, as does a
// missing one (its flag says so).
struct RaceFeatures {
    std::vector<FeatureRow> rows;
    std::vector<std::size_t> horse;
};

RaceFeatures raceFeatures(const StatsRace& race);

}  // namespace zeltran
