#pragma once
// How Rec was reached: the layoff band and the workout answers.
#include <optional>

namespace zeltran {

// The layoff bands of Rec, shortest first.
enum class LayoffBand { upToAWeek, upToThreeWeeks, upToFourWeeks, overFourWeeks };

// The band, and the answers to the workout questions (empty when not asked).
struct LayoffTrace {
    LayoffBand band = LayoffBand::upToAWeek;
    std::optional<bool> workoutA;
    std::optional<bool> workoutB;
    std::optional<bool> workoutC;
};

}  // namespace zeltran
