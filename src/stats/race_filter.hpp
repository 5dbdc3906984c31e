#pragma once
// Which races a summary takes: a track, a span of days, sprints or routes.
// The card library asks the same of its rows (RaceFilter is its seam's);
// these ask it of races already read.
#include <vector>

#include "race/card_library.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

bool matches(const StatsRace& race, const RaceFilter& filter);

// The races with results that the filter takes, in the order given: those
// whose results are incomplete too, which the figures count apart.
std::vector<StatsRace> racesWithResults(std::vector<StatsRace> races, const RaceFilter& filter = {});

}  // namespace zeltran
