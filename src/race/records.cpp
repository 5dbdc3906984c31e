#include "race/records.hpp"

namespace zeltran {

void resetRace(RaceCard& card, HorseTable& table) {
    table.horseCount = 0;
    card.raceNumber = 0;
    card.distanceCode = 0;
    card.furlongs = 0;
    card.distanceText.clear();
    for (HorseRow& row : table.rows) {
        std::string name = std::move(row.name);  // names are not reset
        row = HorseRow{};
        row.name = std::move(name);
    }
}

}  // namespace zeltran
