#include "race/horse_work.hpp"

namespace zeltran {

std::int16_t beginHorse(HorseTable& table, HorseWork& work) {
    ++table.horseCount;
    work = HorseWork{};
    return table.horseCount;
}

void storeHorseRow(HorseTable& table, const HorseWork& work) { table.row(table.horseCount).figures = work.figures; }

}  // namespace zeltran
