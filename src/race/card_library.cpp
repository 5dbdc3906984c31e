#include "race/card_library.hpp"

#include <algorithm>
#include <cmath>

namespace zeltran {

RaceKey keyOf(const RaceCard& card) {
    return {card.track, static_cast<std::int32_t>(std::lround(card.raceDay)), card.raceNumber};
}

std::vector<HorseName> horseNames(const std::vector<std::string>& names) {
    std::vector<HorseName> horses;
    horses.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto twin = std::count(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) + 1;
        horses.push_back({names[i], static_cast<int>(twin)});
    }
    return horses;
}

std::vector<std::string> namesOf(const LibraryRace& race) {
    std::vector<std::string> names;
    names.reserve(race.horses.size());
    for (const LibraryHorse& horse : race.horses) names.push_back(horse.row.name);
    return names;
}

std::vector<int> entriesNamed(const LibraryRace& race, std::string_view name) {
    std::vector<int> entries;
    for (std::size_t i = 0; i < race.horses.size(); ++i)
        if (race.horses[i].row.name == name) entries.push_back(static_cast<int>(i + 1));
    return entries;
}

TypedResults typedResults(const LibraryRace& race, RaceResults results) {
    return {keyOf(race.card), namesOf(race), std::move(results)};
}

std::vector<StoredRace> CardLibrary::races(const RaceFilter& filter) {
    std::vector<StoredRace> races;
    eachRace(filter, [&races](const StoredRace& race) { races.push_back(race); });
    return races;
}

}  // namespace zeltran
