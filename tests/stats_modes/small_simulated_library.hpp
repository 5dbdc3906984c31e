#pragma once
// 400 simulated races with their results, made once per test program:
// enough for a model, where the truth of 3,000 is the statistics tests' part.
#include <vector>

#include "race_simulator.hpp"

namespace zeltran::test {

inline const std::vector<StoredRace>& smallSimulatedLibrary() {
    static const std::vector<StoredRace> races = [] {
        sim::Options options;
        options.races = 400;
        options.programRatings = false;
        return sim::storedRaces(sim::simulateLibrary(options));
    }();
    return races;
}

}  // namespace zeltran::test
