#pragma once
// The seam to the card library: the finished races of every run, and the
// results typed after them. The library itself is a device; the flow and
// the modes see only this.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "race/records.hpp"

namespace zeltran {

// A race is known by its track, its day and its number on the card.
struct RaceKey {
    std::string track;
    std::int32_t raceDay = 0;
    std::int16_t raceNumber = 0;

    auto operator<=>(const RaceKey&) const = default;
};

RaceKey keyOf(const RaceCard& card);

struct LibraryHorse {
    HorseRow row;
    // The Ability Time in seconds, as the CSV shows it; none without a time.
    std::optional<double> abilitySeconds;

    bool operator==(const LibraryHorse&) const = default;
};

// A race whose results table was shown, with the journal its answers are in.
struct LibraryRace {
    RaceCard card;
    std::vector<LibraryHorse> horses;  // the rated horses, in entry order
    std::string journal;               // empty when the run kept none
    int firstLine = 0;                 // the journal lines of its answers
    int lastLine = 0;
};

// Money in cents: a $2 payoff of $12.40 is 1240.
using Cents = std::int32_t;

// How one rated horse came out; `entry` is its row in the card.
struct HorseResult {
    std::int16_t entry = 0;
    std::optional<std::int16_t> finish;  // none when scratched
    bool scratched = false;
    std::optional<Cents> win;
    std::optional<Cents> place;
    std::optional<Cents> show;

    bool operator==(const HorseResult&) const = default;
};

struct RaceResults {
    std::int16_t starters = 0;
    std::vector<HorseResult> horses;  // by entry; a horse may be missing

    bool operator==(const RaceResults&) const = default;
};

struct StoredRace {
    LibraryRace race;
    std::optional<RaceResults> results;
};

enum class StoreOutcome { added, replaced };

// Why the library could not do what it was asked; the message names the file.
struct LibraryFault {
    std::string message;
};

class CardLibrary {
public:
    virtual ~CardLibrary() = default;
    // The race in one transaction; a race already there is replaced and
    // keeps its results. Throws LibraryFault, and then nothing changed.
    virtual StoreOutcome store(const LibraryRace& race) = 0;
    // Every race, by track, day and race number, with its results.
    virtual std::vector<StoredRace> races() = 0;
    // The results of these races in one transaction, replacing what they had.
    // Throws LibraryFault for a race that is not there; then nothing changed.
    virtual void storeResults(const std::vector<std::pair<RaceKey, RaceResults>>& results) = 0;
};

}  // namespace zeltran
