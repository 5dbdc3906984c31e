#pragma once
// Races with their results in a card library of SQLite's in memory, for the
// modes that stream it.
#include <numeric>
#include <utility>
#include <vector>

#include "library/sqlite_card_library.hpp"
#include "numbers/conversions.hpp"
#include "race/distances.hpp"
#include "stats/stats_race.hpp"

namespace zeltran::test {

// Odds to 1 in hundredths, as a fraction in lowest terms.
inline Odds oddsOf(double toOne) {
    const auto hundredths = static_cast<std::int32_t>(toOne * 100 + 0.5);
    const std::int32_t common = std::gcd(hundredths, 100);
    return {hundredths / common, 100 / common};
}

// A race of the figures as the library stores it. The library keeps ESI,
// FSI, AvgClass and PCR all or none: a horse with a PCR gets the others
// from it. A horse with neither finish nor scratch has no result line.
// Final odds to 1 are kept as hundredths; the payoffs as they are.
inline StoredRace storedOf(const StatsRace& race, std::int16_t distanceCode = 3) {
    StoredRace stored;
    RaceCard& card = stored.race.card;
    card.track = race.track;
    card.raceDay = static_cast<float>(race.raceDay);
    card.raceNumber = race.raceNumber;
    card.dateText = race.dateText.empty() ? fullDate(race.raceDay) : race.dateText;
    card.distanceCode = distanceCode;
    card.furlongs = distanceOf(distanceCode)->furlongs;
    card.distanceText = std::string(distanceOf(distanceCode)->distanceText);
    RaceResults results{static_cast<std::int16_t>(race.starters), {}};
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        const StatsHorse& h = race.horses[i];
        LibraryHorse horse;
        horse.row.name = h.name;
        HorseFigures& r = horse.row.figures;
        r.ratingsWorkedOut = h.pcr.has_value();
        r.pcr = h.pcr.value_or(0);
        r.esi = h.esi.value_or(r.pcr);
        r.fsi = h.fsi.value_or(r.pcr);
        r.avgClass = h.avgClass.value_or(static_cast<float>(r.pcr) / 100);
        r.ratingInBrackets = h.ratingBracketed;
        r.abilityInBrackets = h.abilityBracketed;
        horse.abilitySeconds = h.abilitySeconds;
        r.abilityTime = static_cast<float>(h.abilitySeconds.value_or(0));
        horse.row.morningLine = h.morningLine;
        stored.race.horses.push_back(horse);
        if (!h.finish && !h.scratched) continue;
        results.horses.push_back({static_cast<std::int16_t>(i + 1),
                                  h.finish ? std::optional<std::int16_t>(*h.finish) : std::nullopt, h.scratched,
                                  h.winCents, h.placeCents, h.showCents});
        if (h.finalOdds) results.horses.back().finalOdds = oddsOf(*h.finalOdds);
    }
    if (race.hasResults) stored.results = results;
    return stored;
}

inline void storeWithResults(CardLibrary& library, const std::vector<StoredRace>& races) {
    std::vector<LibraryRace> cards;
    std::vector<std::pair<RaceKey, RaceResults>> results;
    for (const StoredRace& race : races) {
        cards.push_back(race.race);
        if (race.results) results.emplace_back(keyOf(race.race.card), *race.results);
    }
    library.storeRaces(cards);
    library.storeResults(results);
}

class StoredLibrary {
public:
    explicit StoredLibrary(const std::vector<StoredRace>& races) : library_(":memory:") {
        storeWithResults(library_, races);
    }
    SqliteCardLibrary& library() { return library_; }

private:
    SqliteCardLibrary library_;
};

}  // namespace zeltran::test
