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
    row.figures.esi = 85;
    row.figures.fsi = 72;
    row.figures.avgClass = 2.5f;
    row.figures.pcr = 104;
    row.figures.rec = Rec::plus;
    row.figures.rl = ShapeMark::neutral;
    row.figures.str = ShapeMark::minus;
    row.figures.abilityTime = 23.6f;
    row.figures.comments = "ig,w,";
    return row;
}

inline HorseRow longNamedHorse() {
    HorseRow row;
    row.name = "A VERY LONG HORSE NAME HERE";
    row.figures.ratingInBrackets = true;
    row.figures.esi = 7;
    row.figures.fsi = 110;
    row.figures.avgClass = -1.5f;
    row.figures.pcr = 96;
    row.figures.rec = Rec::fitAfterLayoff;
    row.figures.rl = ShapeMark::longLayoff;
    row.figures.str = ShapeMark::longLayoff;
    row.figures.abilityInBrackets = true;
    row.figures.abilityTime = 9.8f;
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
        row.figures.esi = static_cast<std::int16_t>(i);
        row.figures.rec = Rec::neutral;
        row.figures.abilityTime = 70.0f + static_cast<float>(i) / 10;
    }
    table.horseCount = static_cast<std::int16_t>(count);
    return table;
}

}  // namespace zeltran::test
