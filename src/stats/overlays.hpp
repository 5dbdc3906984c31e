#pragma once
// A horse's chance against the public's odds: how sure the chance is (a 90%
// interval from the fit's covariance), the public's odds (the tote board
// before post, else the morning line), the edge they give, and whether the
// horse is an overlay: a bet the odds pay more for than the chance asks.
#include <cstddef>
#include <optional>
#include <vector>

#include "stats/odds_model.hpp"
#include "stats/second_stage.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

// An overlay's least edge when --edge does not say.
constexpr double defaultEdge = 0.2;

// Below this many fitted races the intervals are wide and the text says so.
constexpr int racesForSureChances = 500;

// The 90% interval: the normal's 95th percentile either side.
constexpr double intervalZ = 1.6448536269514722;

struct ChanceInterval {
    double low = 0;
    double high = 0;
};

// Each horse's interval by index into race.horses ({0, 0} for a scratched
// horse). The delta method through the race's softmax: the gradient of
// p_i by the coefficients is p_i (x_i - sum of p_j x_j), its variance
// g' C g with C the fit's covariance. The interval is taken on the logit
// scale, log(p / (1 - p)) +- z sd / (p (1 - p)), and brought back: it stays
// within 0 and 1, and is longer above a longshot's chance than below it,
// as a chance near 0 is.
std::vector<ChanceInterval> chanceIntervals(const OddsModel& model, const StatsRace& race);

// What a $1 bet at these odds (to 1) wins on average at this chance.
double edgeOf(double chance, double oddsToOne);

// At least `least`; an edge worked out to exactly `least` (0.25 at 19-5
// against 0.2) counts, whatever the rounding of its product.
bool isOverlay(double edge, double least);

struct OverlayRule {
    double edge = defaultEdge;
    const SecondStage* stage = nullptr;  // none: the model's chance alone
};

struct HorseOdds {
    std::size_t horse = 0;  // into race.horses
    double chance = 0;      // the model's
    ChanceInterval interval;
    std::optional<double> publicOdds;  // to 1
    std::optional<double> combined;    // the second stage's chance
    // From the combined chance where there is one, else the model's; none
    // without the public's odds, and then no overlay.
    std::optional<double> edge;
    bool overlay = false;
};

// The race's running horses in the order of chancesInOrder.
std::vector<HorseOdds> raceOdds(const OddsModel& model, const StatsRace& race, const OverlayRule& rule);

}  // namespace zeltran
