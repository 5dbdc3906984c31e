#include "stats/race_filter.hpp"

namespace zeltran {

bool matches(const StatsRace& race, const RaceFilter& filter) {
    if (filter.track && race.track != *filter.track) return false;
    if (filter.since && race.raceDay < *filter.since) return false;
    if (filter.until && race.raceDay > *filter.until) return false;
    if (filter.length == RaceFilter::Length::sprints && !race.sprint) return false;
    if (filter.length == RaceFilter::Length::routes && race.sprint) return false;
    return true;
}

std::vector<StatsRace> racesWithResults(const std::vector<StatsRace>& races, const RaceFilter& filter) {
    std::vector<StatsRace> taken;
    for (const StatsRace& race : races) {
        if (race.hasResults && matches(race, filter)) taken.push_back(race);
    }
    return taken;
}

}  // namespace zeltran
