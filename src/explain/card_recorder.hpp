#pragma once
// Keeps each horse of a run as its rating ended, and hands out the races
// to explain: each one whose results were shown, and the one the general
// failure stopped.
#include <cstdint>
#include <optional>
#include <vector>

#include "explain/card_explanation.hpp"

namespace zeltran {

struct HorseContext;

class CardRecorder {
public:
    // Before the first rating step of a horse, and after its last one,
    // before its row is stored.
    void horseStarted(const HorseContext& horse);
    void horseRated(const HorseContext& horse);
    // The race whose results table shows these rows.
    ExplainedRace raceRated(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount);
    // The horses rated in a race that never reached its results (the one
    // being rated when the general failure struck); nothing when every race
    // did.
    std::optional<ExplainedRace> unfinished() const;

private:
    std::vector<ExplainedHorse> horses_;
    std::optional<ExplainedRace> race_;  // card and settings of the race being rated
};

}  // namespace zeltran
