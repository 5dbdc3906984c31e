#pragma once
// The Rec mark from the layoff and the workout answers.
#include <cstdint>
#include <functional>

#include "race/marks.hpp"

namespace zeltran {

struct HorseWork;
struct LayoffWorking;

// The workout questions, by their letters:
//  A: a 4 furlong or longer workout within the past 10 days;
//  B: one within the past 21 days, followed by at least one of 3 furlongs;
//  C: a 5 furlong (or strong 4 furlong) workout within the past 10 days.
enum class WorkoutQuestion { A, B, C };

// Asks one question and says whether the answer is a yes (isYes).
using AskWorkout = std::function<bool(WorkoutQuestion)>;

// Longest layoff that still rates the race shape.
constexpr std::int16_t longestRaceShapeLayoff = 28;

// Over 28 days: no race shape (RL and Str longLayoff), Ability Time in brackets.
bool isLongLayoff(std::int16_t layoffDays);

struct LayoffMarks {
    Rec rec = Rec::unrated;
    bool longLayoff = false;  // isLongLayoff of the layoff
};

// Rec for a layoff of at least 1 day. Asks only what the layoff band needs,
// in order: nothing up to 21 days; A, then B only after a no to A, for 22
// to 28; C alone from 29. Each question is asked at most once.
// With `working`, also keeps the band and the answers.
LayoffMarks layoffMarks(std::int16_t layoffDays, const AskWorkout& ask, LayoffWorking* working = nullptr);

// Writes rec; after a long layoff also rl and str longLayoff and the
// Ability Time in brackets. Leaves the other fields alone.
void applyLayoffMarks(const LayoffMarks& marks, HorseWork& work);

}  // namespace zeltran
