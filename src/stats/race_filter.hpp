#pragma once
// Which races a summary takes: a track, a span of days, sprints or routes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/stats_race.hpp"

namespace zeltran {

struct RaceFilter {
    enum class Length { any, sprints, routes };
    std::optional<std::string> track;   // as the card shows it, in capitals
    std::optional<std::int32_t> since;  // day numbers, both ends included
    std::optional<std::int32_t> until;
    Length length = Length::any;
};

bool matches(const StatsRace& race, const RaceFilter& filter);

// The races with results that the filter takes, in the order given: those
// whose results are incomplete too, which the figures count apart.
std::vector<StatsRace> racesWithResults(std::vector<StatsRace> races, const RaceFilter& filter = {});

}  // namespace zeltran
