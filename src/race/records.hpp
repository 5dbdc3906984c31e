#pragma once
// The race card, a horse's figures and row, and the horse table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "race/ability_race.hpp"
#include "race/distances.hpp"
#include "race/marks.hpp"

namespace zeltran {

struct RaceCard {
    std::string track;
    std::string dateText;
    float raceDay = 0;
    std::int16_t raceNumber = 0;
    std::int16_t distanceCode = 0;
    float furlongs = 0;
    std::string distanceText;
};

inline TargetKind targetKindOf(const RaceCard& card) {
    return isSprint(card.distanceCode) ? TargetKind::sprint : TargetKind::route;
}

// A horse's figures: worked out in its HorseWork, handed to its HorseRow.
struct HorseFigures {
    bool ratingInBrackets = false;  // too few races: the ratings are advisory
    // ESI, FSI, AvgClass and PCR were worked out: 3 races or more. Fewer
    // leave them 0, which is no figure.
    bool ratingsWorkedOut = false;
    std::int16_t esi = 0;
    std::int16_t fsi = 0;
    float avgClass = 0;
    std::int16_t pcr = 0;
    Rec rec = Rec::unrated;
    ShapeMark rl = ShapeMark::unrated;
    ShapeMark str = ShapeMark::unrated;
    bool abilityInBrackets = false;
    float abilityTime = 0;
    std::string comments;

    bool operator==(const HorseFigures&) const = default;
};

struct HorseRow {
    std::string name;
    HorseFigures figures;
    // Odds to 1, when a past-performance file gave them; no screen or report shows it.
    std::optional<double> morningLine = std::nullopt;

    bool operator==(const HorseRow&) const = default;
};

constexpr int maxHorses = 15;

struct HorseTable {
    std::array<HorseRow, maxHorses> rows{};  // rows 1..15 are rows[0..14]
    std::int16_t horseCount = 0;

    HorseRow& row(int number) { return rows.at(static_cast<std::size_t>(number - 1)); }
    const HorseRow& row(int number) const { return rows.at(static_cast<std::size_t>(number - 1)); }
};

void resetRace(RaceCard& card, HorseTable& table);

}  // namespace zeltran
