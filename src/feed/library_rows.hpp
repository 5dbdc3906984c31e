#pragma once
// A race as the card library takes it: the rated horses of its results
// table, with their figures.
#include <cstdint>

#include "race/card_library.hpp"

namespace zeltran {

// The race's rated horses with their figures; no journal lines yet.
LibraryRace libraryRace(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount);

}  // namespace zeltran
