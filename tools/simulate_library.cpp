// zeltran_simulate_library FILE [RACES [SEED]]: a card library of simulated
// races with their results, for trying the statistics, the README's
// examples and the benchmarks.
//
// zeltran_simulate_library --journals DIR [RACES [SEED]]: the same races as
// a handicapper brings them in: one card journal a card as the dialogue
// records it (for --import), and DIR/results.csv (for --import-results).
#include <getopt.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "console/product.hpp"
#include "library/sqlite_card_library.hpp"
#include "race_simulator.hpp"
#include "simulated_journals.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* program = "zeltran_simulate_library";
constexpr int exitUsage = 2;

const char* const usage =
    "usage: zeltran_simulate_library [--journals] PATH [RACES [SEED]]\n"
    "       zeltran_simulate_library -h | --help | -V | --version\n"
    "\n"
    "Simulated races whose truth is known, with their results, to try the\n"
    "statistics and the odds model on (zeltran --stats, --odds, --card).\n"
    "\n"
    "  PATH            a card library file to make (zeltran --library PATH)\n"
    "  -j, --journals  PATH is a folder to make instead: one card journal a\n"
    "                  card (card-0001.journal, ...; for zeltran --import) and\n"
    "                  results.csv (for zeltran --import-results)\n"
    "  RACES           how many races, a whole number from 1 up (3000), at\n"
    "                  most 3360000\n"
    "  SEED            the random seed, a whole number from 0 up (20261221):\n"
    "                  the same seed makes the same races\n"
    "  -h, --help      this text\n"
    "  -V, --version   the version\n"
    "\n"
    "PATH must not exist yet.\n";

// A whole number written in digits alone, from `min` to `max`.
std::optional<std::uint64_t> wholeNumber(const char* text, std::uint64_t min, std::uint64_t max) {
    if (*text == '\0') return std::nullopt;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno == ERANGE || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

int refuse(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n%s", program, why.c_str(), usage);
    return exitUsage;
}

bool writeText(const fs::path& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (written && closed) return true;
    std::fprintf(stderr, "%s: %s could not be written\n", program, path.c_str());
    return false;
}

int writeJournals(const fs::path& folder, const zeltran::sim::Options& options) {
    std::error_code error;
    if (!fs::create_directories(folder, error)) {
        std::fprintf(stderr, "%s: %s could not be made\n", program, folder.c_str());
        return 1;
    }
    // The folder a handicapper would have typed the cards in.
    const std::string typedIn = fs::absolute(folder, error).lexically_normal().string();
    const std::vector<zeltran::sim::SimulatedRace> races = zeltran::sim::simulateLibrary(options);
    const std::vector<std::vector<zeltran::sim::SimulatedRace>> cards = zeltran::sim::cardsOf(races);
    for (std::size_t c = 0; c < cards.size(); ++c) {
        const std::string journal = zeltran::sim::cardJournal(cards[c], typedIn);
        if (journal.empty()) {
            std::fprintf(stderr, "%s: card %zu did not type as simulated\n", program, c + 1);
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
        library.markSimulated();
    } catch (const zeltran::LibraryFault& fault) {
        std::fprintf(stderr, "%s: %s\n", program, fault.message.c_str());
        return 1;
    }
    std::printf("%s: %d simulated races with their results\n", file.c_str(), options.races);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const option options[] = {{"journals", no_argument, nullptr, 'j'},
                              {"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'V'},
                              {nullptr, 0, nullptr, 0}};
    bool journals = false;
    opterr = 0;  // its messages said here, with the usage
    // Options before PATH ("+"), so that a count such as -3 is read as one.
    for (int opt; (opt = getopt_long(argc, argv, "+jhV", options, nullptr)) != -1;) {
        switch (opt) {
            case 'j': journals = true; break;
            case 'h': std::fputs(usage, stdout); return 0;
            case 'V':
                std::printf("%s (%s) %s\n", program, std::string(zeltran::productName).c_str(),
                            std::string(zeltran::productVersion).c_str());
                return 0;
            default:
                return refuse(optopt != 0 ? std::string("unknown option -") + static_cast<char>(optopt)
                                          : std::string("unknown option ") + argv[optind - 1]);
        }
    }
    const int operands = argc - optind;
    if (operands < 1)
        return refuse(journals ? "no PATH: name the folder to make" : "no PATH: name the library to make");
    if (operands > 3) return refuse(std::string("one argument too many: ") + argv[optind + 3]);
    const char* const* operand = argv + optind;

    zeltran::sim::Options settings;
    if (operands > 1) {
        const std::optional<std::uint64_t> races =
            wholeNumber(operand[1], 1, static_cast<std::uint64_t>(std::numeric_limits<int>::max()));
        if (!races) return refuse(std::string("RACES is a whole number from 1 up, not \"") + operand[1] + "\"");
        // More would give two cards one track and day, one replacing the other.
        const std::uint64_t most =
            static_cast<std::uint64_t>(zeltran::sim::mostCards) * static_cast<std::uint64_t>(settings.racesPerCard);
        if (*races > most)
            return refuse("RACES is at most " + std::to_string(most) + ", not \"" + operand[1] +
                          "\": no more cards have a track and day of their own");
        settings.races = static_cast<int>(*races);
    }
    if (operands > 2) {
        const std::optional<std::uint64_t> seed = wholeNumber(operand[2], 0, std::numeric_limits<std::uint64_t>::max());
        if (!seed) return refuse(std::string("SEED is a whole number from 0 up, not \"") + operand[2] + "\"");
        settings.seed = *seed;
    }
    const fs::path target = operand[0];
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) {
        std::fprintf(stderr, "%s: %s is there already\n", program, operand[0]);
        return 1;
    }
    return journals ? writeJournals(target, settings) : writeLibrary(target, settings);
}
