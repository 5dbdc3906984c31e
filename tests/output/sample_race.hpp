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
    row.results.esi = 85;
    row.results.fsi = 72;
    row.results.avgClass = 2.5f;
    row.results.pcr = 104;
    row.results.rec = Rec::plus;
    row.results.rl = ShapeMark::neutral;
    row.results.str = ShapeMark::minus;
    row.results.abilityTime = 23.6f;
    row.results.comments = "ig,w,";
    return row;
}

inline HorseRow longNamedHorse() {
    HorseRow row;
    row.name = "A VERY LONG HORSE NAME HERE";
    row.results.ratingInBrackets = true;
    row.results.esi = 7;
    row.results.fsi = 110;
    row.results.avgClass = -1.5f;
    row.results.pcr = 96;
    row.results.rec = Rec::fitAfterLayoff;
    row.results.rl = ShapeMark::longLayoff;
    row.results.str = ShapeMark::longLayoff;
    row.results.abilityInBrackets = true;
    row.results.abilityTime = 9.8f;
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
        row.results.esi = static_cast<std::int16_t>(i);
        row.results.rec = Rec::neutral;
        row.results.abilityTime = 70.0f + static_cast<float>(i) / 10;
    }
    table.horseCount = static_cast<std::int16_t>(count);
    return table;
}

}  // namespace zeltran::test
