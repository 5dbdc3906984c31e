#pragma once
// The race of the worked examples, and tables of plain numbered horses.
#include <string>

#include "race/records.hpp"

namespace zeltran::test {

inline RaceCard mapleDowns() {
    RaceCard card;
    card.track = "MAPLE DOWNS";
    card.dateText = "06/15/94";
    card.raceNumber = 5;
    card.distanceCode = 4;
    card.furlongs = 6;
    card.distanceText = " (6 furlongs)";
    return card;
}

inline HorseRow riverLantern() {
    HorseRow row;
    row.name = "RIVER LANTERN";
    row.esi = 85;
    row.fsi = 72;
    row.avgClass = 2.5f;
    row.pcr = 104;
    row.rec = "+";
    row.rl = "n";
    row.str = "-";
    row.abilityTime = 23.6f;
    row.comments = "ig,w,";
    return row;
}

inline HorseRow longNamedHorse() {
    HorseRow row;
    row.name = "A VERY LONG HORSE NAME HERE";
    row.ratingOpenMark = "[";
    row.esi = 7;
    row.fsi = 110;
    row.avgClass = -1.5f;
    row.pcr = 96;
    row.ratingCloseMark = "]";
    row.rec = "L";
    row.rl = "x";
    row.str = "x";
    row.abilityOpenMark = "[";
    row.abilityTime = 9.8f;
    row.abilityCloseMark = "]";
    return row;
}

inline HorseTable workedExampleTable() {
    HorseTable table;
    table.row(1) = riverLantern();
    table.row(2) = longNamedHorse();
    table.horseCount = 2;
    return table;
}

// Horses named HORSE 1, HORSE 2, ... with their number as ESI.
inline HorseTable numberedHorses(int count) {
    HorseTable table;
    for (int i = 1; i <= count; ++i) {
        HorseRow& row = table.row(i);
        row.name = "HORSE " + std::to_string(i);
        row.esi = static_cast<std::int16_t>(i);
        row.rec = "n";
        row.abilityTime = 70.0f + static_cast<float>(i) / 10;
    }
    table.horseCount = static_cast<std::int16_t>(count);
    return table;
}

}  // namespace zeltran::test
