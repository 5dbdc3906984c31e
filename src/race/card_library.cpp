#include "race/card_library.hpp"

#include <cmath>

namespace zeltran {

RaceKey keyOf(const RaceCard& card) {
    return {card.track, static_cast<std::int32_t>(std::lround(card.raceDay)), card.raceNumber};
}

}  // namespace zeltran
