#pragma once
// Races with their results in a card library of SQLite's in memory, for the
// modes that stream it.
#include <utility>
#include <vector>

#include "library/sqlite_card_library.hpp"

namespace zeltran::test {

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
