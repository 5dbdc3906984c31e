#pragma once
// The horses of a race ordered by their figures, ties kept together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zeltran {

// One horse's figures as its row holds them.
struct RankedHorse {
    std::string name;
    std::int16_t esi = 0;
    std::int16_t fsi = 0;
    std::int16_t pcr = 0;
    float abilityTime = 0;
    bool ratingBracketed = false;   // ESI, FSI, AvgClass and PCR
    bool abilityBracketed = false;  // the Ability Time
    int notes = 0;                  // notes on its typed figures
    // ESI, FSI and PCR were worked out; too few races leave them 0, which
    // is no figure to rank.
    bool rated = true;
};

enum class RankedFigure { pcr, abilityTime, esi, fsi };

// A place in one order: horses with equal figures share the place of the
// first of them (1, 2, 2, 4), in entry order. A horse without the figure
// has no place (0) and comes after all that have it.
struct Standing {
    int place = 0;
    bool tied = false;
    std::size_t horse = 0;  // index into the horses given
};

// Highest first, except the Ability Time: fastest (lowest) first.
std::vector<Standing> rankBy(const std::vector<RankedHorse>& horses, RankedFigure figure);

// The summary printed after the horses of a race: the four orders, the
// order of fair chance when there are `chances` (0..1, one a horse, by the
// odds model of the card library), and a line counting the notes.
std::vector<std::string> rankingLines(std::int16_t raceNumber, const std::vector<RankedHorse>& horses,
                                      const std::vector<double>& chances = {});

}  // namespace zeltran
