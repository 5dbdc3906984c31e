#pragma once
// The seam to the card library: the finished races of every run, and the
// results typed after them. The library itself is a device; the flow and
// the modes see only this.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/fault.hpp"
#include "race/records.hpp"
#include "race/tote_odds.hpp"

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
    // The tote's final odds; the morning line when the results gave it
    // (a past-performance file gives it with the card instead).
    std::optional<Odds> finalOdds = std::nullopt;
    std::optional<Odds> morningLine = std::nullopt;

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

// A horse as its result is kept: its name as the table shows it, and
// which of the race's rated horses of that name it is (1 for the first
// entered), so that two horses of one name stay apart.
struct HorseName {
    std::string name;
    int twin = 1;

    auto operator<=>(const HorseName&) const = default;
};

// The rated horses' names in entry order, each with which of its name it is.
std::vector<HorseName> horseNames(const std::vector<std::string>& names);
std::vector<std::string> namesOf(const LibraryRace& race);
// The entries (from 1) of the rated horses named `name`.
std::vector<int> entriesNamed(const LibraryRace& race, std::string_view name);

enum class StoreOutcome { added, replaced };

struct Stored {
    StoreOutcome outcome = StoreOutcome::added;
    // Results of horses the race no longer has: kept, given to no horse,
    // until a horse of that name comes back.
    std::vector<HorseName> keptAside;
};

// Results typed or imported against a race as it was read: `names` are
// its rated horses in entry order then, so that each result goes to its
// horse by name even when the race was stored again since.
struct TypedResults {
    RaceKey key;
    std::vector<std::string> names;
    RaceResults results;
};

TypedResults typedResults(const LibraryRace& race, RaceResults results);

enum class ResultsCover {
    wholeRace,    // every horse typed against: the starters and each horse's result are replaced
    namedHorses,  // the horses given only; the starters never fewer than stored
};

// Which stored races a reader takes: a track, a span of days, sprints or
// routes, only those with results. The library asks these of its own rows,
// so that a reader is given no race it would leave out.
struct RaceFilter {
    enum class Length { any, sprints, routes };
    std::optional<std::string> track;   // as the card shows it, in capitals
    std::optional<std::int32_t> since;  // day numbers, both ends included
    std::optional<std::int32_t> until;
    Length length = Length::any;
    bool withResults = false;  // only races whose results were typed (their starters known)

    bool operator==(const RaceFilter&) const = default;
};

// Given each race in turn; the race is good only during the call.
using RaceVisitor = std::function<void(const StoredRace&)>;

// Why the library could not do what it was asked; the message names the file.
struct LibraryFault : Fault {
    explicit LibraryFault(const std::string& text) : Fault(text), message(text) {}
    std::string message;  // what() too
};

// What every mode that reads a simulated library says of it.
constexpr std::string_view simulatedLibraryLine = "This library is simulated: its races are not real.";

class CardLibrary {
public:
    virtual ~CardLibrary() = default;
    // The races in one transaction; a race already there is replaced and
    // its results stay on their horses by name. Throws LibraryFault, and
    // then nothing changed.
    virtual std::vector<Stored> storeRaces(std::span<const LibraryRace> races) = 0;
    StoreOutcome store(const LibraryRace& race) { return storeRaces({&race, 1}).front().outcome; }
    // The races the filter takes, by track, day and race number, with their
    // results, one at a time and none kept: one read of the library, in
    // memory that does not grow with it. Throws LibraryFault; the races
    // given before it stand.
    virtual void eachRace(const RaceFilter& filter, const RaceVisitor& visit) = 0;
    // The same races all at once.
    std::vector<StoredRace> races(const RaceFilter& filter = {});
    // The results of these races in one transaction. Throws LibraryFault
    // for a race that is not there; then nothing changed.
    virtual void storeResults(const std::vector<TypedResults>& results, ResultsCover cover) = 0;
    // Whole races' results, by entry in the races as they are now.
    virtual void storeResults(const std::vector<std::pair<RaceKey, RaceResults>>& results) = 0;
    // Whether its races were made by the simulator, not run; a library says
    // so only when it was marked.
    virtual bool simulated() { return false; }
};

}  // namespace zeltran
