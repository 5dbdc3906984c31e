#pragma once
// A card library of simulated races with their results, on a real file.
#include <filesystem>
#include <utility>
#include <vector>

#include "library/sqlite_card_library.hpp"
#include "race_simulator.hpp"

namespace zeltran::test {

// The results of the first `incomplete` races leave out their last horse.
inline void simulateLibrary(const std::filesystem::path& file, int races, int incomplete = 0) {
    sim::Options options;
    options.races = races;
    options.programRatings = false;
    SqliteCardLibrary library(file);
    std::vector<std::pair<RaceKey, RaceResults>> results;
    for (const sim::SimulatedRace& race : sim::simulateLibrary(options)) {
        library.store(race.stored.race);
        results.emplace_back(keyOf(race.stored.race.card), *race.stored.results);
        if (static_cast<int>(results.size()) <= incomplete) results.back().second.horses.pop_back();
    }
    library.storeResults(results);
}

}  // namespace zeltran::test
