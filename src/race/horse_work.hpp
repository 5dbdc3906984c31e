#pragma once
// One horse while it is rated: the answers typed for each step, its
// figures so far, and the trace each calculation returned.
#include <cstdint>
#include <string>

#include "race/ability_race.hpp"
#include "race/ability_trace.hpp"
#include "race/layoff_trace.hpp"
#include "race/performance_trace.hpp"
#include "race/race_shape_trace.hpp"
#include "race/recent_race.hpp"
#include "race/records.hpp"

namespace zeltran {

// The totals typed for the Performance Class Rating.
struct PerformanceAnswers {
    std::int16_t racesUsed = 0;
    std::int16_t fieldHorses = 0;
    std::int16_t secondCallTotal = 0;
    std::int16_t finishTotal = 0;
    std::int16_t higherClassPoints = 0;
    std::int16_t lowerClassPoints = 0;
};

// How each step reached its figures, for an explanation.
struct HorseTrace {
    PerformanceTrace performance;
    LayoffTrace layoff;
    RaceShapeTrace shape;
    AbilityTrace ability;
};

struct HorseWork {
    HorseFigures figures;
    // The answers of the rating steps.
    PerformanceAnswers performance;
    std::string lastRaceDate;
    float lastRaceDay = 0;
    std::int16_t layoffDays = 0;
    RecentRace recent;
    RecentRaceTyped recentTyped;
    AbilityRace ability;
    AbilityChoice abilityChoice;
    HorseTrace trace;
};

// Counts the new horse and resets its work; returns its row.
std::int16_t beginHorse(HorseTable& table, HorseWork& work);
void storeHorseRow(HorseTable& table, const HorseWork& work);

}  // namespace zeltran
