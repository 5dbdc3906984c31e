#include "feed/library_rows.hpp"

#include <cstdlib>

#include "table/figures_csv.hpp"

namespace zeltran {

LibraryRace libraryRace(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
    LibraryRace race;
    race.card = card;
    for (int i = 1; i <= ratedCount; ++i) {
        LibraryHorse horse{table.row(i), std::nullopt};
        const std::string seconds = abilityTimeSeconds(card, horse.row.figures);
        if (!seconds.empty()) horse.abilitySeconds = std::strtod(seconds.c_str(), nullptr);
        race.horses.push_back(std::move(horse));
    }
    return race;
}

}  // namespace zeltran
