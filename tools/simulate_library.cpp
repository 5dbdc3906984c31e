// zeltran_simulate_library FILE [RACES [SEED]]: a card library of simulated
// races with their results (3,000 and the tests' seed unless told), for the
// README's examples and the benchmarks. FILE must not exist yet.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "library/sqlite_card_library.hpp"
#include "race_simulator.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fputs("usage: zeltran_simulate_library FILE [RACES [SEED]]\n", stderr);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    if (std::filesystem::exists(file)) {
        std::fprintf(stderr, "zeltran_simulate_library: %s is there already\n", argv[1]);
        return 1;
    }
    zeltran::sim::Options options;
    if (argc > 2) options.races = std::atoi(argv[2]);
    if (argc > 3) options.seed = std::strtoull(argv[3], nullptr, 10);
    try {
        zeltran::SqliteCardLibrary library(file);
        std::vector<std::pair<zeltran::RaceKey, zeltran::RaceResults>> results;
        for (const zeltran::sim::SimulatedRace& race : zeltran::sim::simulateLibrary(options)) {
            library.store(race.stored.race);
            results.emplace_back(zeltran::keyOf(race.stored.race.card), *race.stored.results);
        }
        library.storeResults(results);
    } catch (const zeltran::LibraryFault& fault) {
        std::fprintf(stderr, "zeltran_simulate_library: %s\n", fault.message.c_str());
        return 1;
    }
    std::printf("%s: %d simulated races with their results\n", argv[1], options.races);
    return 0;
}
