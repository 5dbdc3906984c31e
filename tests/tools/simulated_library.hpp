#pragma once
// The simulated library of 3,000 races, made once per test program: the
// odds model's tests share it.
#include <vector>

#include "race_simulator.hpp"
#include "stats/stats_race.hpp"
#include "stats_modes/library_races.hpp"

namespace zeltran::test {

inline const std::vector<StoredRace>& simulatedStoredRaces() {
    static const std::vector<StoredRace> races = [] {
        sim::Options options;
        options.programRatings = false;
        return sim::storedRaces(sim::simulateLibrary(options));
    }();
    return races;
}

inline const std::vector<StatsRace>& simulatedLibrary() {
    static const std::vector<StatsRace> races = statsRacesOf(simulatedStoredRaces());
    return races;
}

}  // namespace zeltran::test
