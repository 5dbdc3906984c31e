// zeltran_simulate_library FILE [RACES [SEED]]: a card library of simulated
// races with their results (3,000 and the tests' seed unless told), for the
// README's examples and the benchmarks. FILE must not exist yet.
//
// zeltran_simulate_library --journals DIR [RACES [SEED]]: the same races as
// a handicapper brings them in: DIR/card-0001.journal and on, one card
// journal a card as the dialogue records it (for --import), and
// DIR/results.csv (for --import-results). DIR must not exist yet.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "library/sqlite_card_library.hpp"
#include "race_simulator.hpp"
#include "simulated_journals.hpp"

namespace {

namespace fs = std::filesystem;

bool writeText(const fs::path& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (written && closed) return true;
    std::fprintf(stderr, "zeltran_simulate_library: %s could not be written\n", path.c_str());
    return false;
}

int writeJournals(const fs::path& folder, const zeltran::sim::Options& options) {
    std::error_code error;
    if (!fs::create_directories(folder, error)) {
        std::fprintf(stderr, "zeltran_simulate_library: %s could not be made\n", folder.c_str());
        return 1;
    }
    const std::vector<zeltran::sim::SimulatedRace> races = zeltran::sim::simulateLibrary(options);
    const std::vector<std::vector<zeltran::sim::SimulatedRace>> cards = zeltran::sim::cardsOf(races);
    for (std::size_t c = 0; c < cards.size(); ++c) {
        const std::string journal = zeltran::sim::cardJournal(cards[c]);
        if (journal.empty()) {
            std::fprintf(stderr, "zeltran_simulate_library: card %zu did not type as simulated\n", c + 1);
            return 1;
        }
        char name[48];
        std::snprintf(name, sizeof name, "card-%04zu.journal", c + 1);
        if (!writeText(folder / name, journal)) return 1;
    }
    if (!writeText(folder / "results.csv", zeltran::sim::resultsCsv(races))) return 1;
    std::printf("%s: %zu card journals of %d simulated races, and results.csv\n", folder.c_str(), cards.size(),
                options.races);
    return 0;
}

int writeLibrary(const fs::path& file, const zeltran::sim::Options& options) {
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
    std::printf("%s: %d simulated races with their results\n", file.c_str(), options.races);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool journals = argc > 1 && std::string(argv[1]) == "--journals";
    const int first = journals ? 2 : 1;
    if (argc < first + 1 || argc > first + 3) {
        std::fputs(
            "usage: zeltran_simulate_library FILE [RACES [SEED]]\n"
            "       zeltran_simulate_library --journals DIR [RACES [SEED]]\n",
            stderr);
        return 2;
    }
    const fs::path target = argv[first];
    if (fs::exists(target)) {
        std::fprintf(stderr, "zeltran_simulate_library: %s is there already\n", argv[first]);
        return 1;
    }
    zeltran::sim::Options options;
    if (argc > first + 1) options.races = std::atoi(argv[first + 1]);
    if (argc > first + 2) options.seed = std::strtoull(argv[first + 2], nullptr, 10);
    return journals ? writeJournals(target, options) : writeLibrary(target, options);
}
