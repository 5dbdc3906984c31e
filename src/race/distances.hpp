#pragma once
// The fourteen race lengths by their menu codes, and which are sprints.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zeltran {

// The one sprint or route test: codes up to 6 (7 furlongs) are sprints,
// for the race card, a most recent race and an Ability Time race alike
// (and the card library's rows).
constexpr std::int16_t longestSprintCode = 6;
constexpr bool isSprint(std::int16_t distanceCode) { return distanceCode <= longestSprintCode; }

// The ends of the menu, which the Ability Time also refuses, and the
// longest race it takes for a sprint (1 3/16 miles).
constexpr std::int16_t shortestDistanceCode = 1;
constexpr std::int16_t longestDistanceCode = 14;
constexpr std::int16_t longestCodeForASprintAbilityTime = 12;

struct DistanceEntry {
    std::int16_t code;
    std::string_view menuText;
    float furlongs;
    std::string_view distanceText;
};

// The fourteen race lengths the distance menus offer.
extern const std::array<DistanceEntry, 14> distanceTable;

// The seven menu lines, code k on the left and k + 7 on the right.
extern const std::array<std::string_view, 7> distanceMenuLines;

std::optional<DistanceEntry> distanceOf(std::int16_t code);

}  // namespace zeltran
