#include "stats/race_filter.hpp"

namespace zeltran {

bool matches(const StatsRace& race, const RaceFilter& filter) {
    if (filter.track && race.track != *filter.track) return false;
    if (filter.since && race.raceDay < *filter.since) return false;
    if (filter.until && race.raceDay > *filter.until) return false;
    if (filter.length == RaceFilter::Length::sprints && !race.sprint) return false;
    if (filter.length == RaceFilter::Length::routes && race.sprint) return false;
    return !filter.withResults || race.hasResults;
}

std::vector<StatsRace> racesWithResults(std::vector<StatsRace> races, const RaceFilter& filter) {
    std::erase_if(races, [&](const StatsRace& race) { return !race.hasResults || !matches(race, filter); });
    return races;
}

}  // namespace zeltran
