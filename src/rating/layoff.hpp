#pragma once
// The Rec mark from the layoff and the workout answers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "race/layoff_trace.hpp"
#include "race/marks.hpp"

namespace zeltran {

struct HorseWork;

// The workout questions, by their letters:
//  A: a 4 furlong or longer workout within the past 10 days;
//  B: one within the past 21 days, followed by at least one of 3 furlongs;
//  C: a 5 furlong (or strong 4 furlong) workout within the past 10 days.
enum class WorkoutQuestion { A, B, C };

// Asks one question and says whether the answer is a yes (isYes).
using AskWorkout = std::function<bool(WorkoutQuestion)>;

// Longest layoff that still rates the race shape.
constexpr std::int16_t longestRaceShapeLayoff = 28;

// A layoff is a day or more.
constexpr std::int16_t shortestLayoff = 1;

// The layoff bands of Rec by their last day; the last band has none.
struct LayoffBandRule {
    LayoffBand band;
    std::int16_t lastDay;
};
constexpr std::array<LayoffBandRule, 4> layoffBands = {{
    {LayoffBand::upToAWeek, 7},
    {LayoffBand::upToThreeWeeks, 21},
    {LayoffBand::upToFourWeeks, longestRaceShapeLayoff},
    {LayoffBand::overFourWeeks, INT16_MAX},
}};
constexpr bool inBandOrder(const std::array<LayoffBandRule, 4>& bands) {
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (static_cast<std::size_t>(bands[i].band) != i || (i > 0 && bands[i - 1].lastDay >= bands[i].lastDay))
            return false;
    return true;
}
static_assert(inBandOrder(layoffBands));

constexpr const LayoffBandRule& ruleOf(LayoffBand band) { return layoffBands[static_cast<std::size_t>(band)]; }

// Over 28 days: no race shape (RL and Str longLayoff), Ability Time in brackets.
bool isLongLayoff(std::int16_t layoffDays);

struct LayoffMarks {
    Rec rec = Rec::unrated;
    bool longLayoff = false;  // isLongLayoff of the layoff
    LayoffTrace trace;
};

// Rec for a layoff of at least 1 day. Asks only what the layoff band needs,
// in order: nothing up to 21 days; A, then B only after a no to A, for 22
// to 28; C alone from 29. Each question is asked at most once.
LayoffMarks layoffMarks(std::int16_t layoffDays, const AskWorkout& ask);

// Writes rec; after a long layoff also rl and str longLayoff and the
// Ability Time in brackets. Leaves the other fields alone.
void applyLayoffMarks(const LayoffMarks& marks, HorseWork& work);

}  // namespace zeltran
