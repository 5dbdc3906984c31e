#pragma once
// The Ability Time phase of one horse: race choice, computation, display.
#include <cstdint>
#include <string>

#include "race/horse_context.hpp"

namespace zeltran {

class Console;
struct RaceCard;
struct HorseWork;
struct AbilityRace;
struct RecentRace;

void rateAbilityTime(const HorseContext& horse);

// The race the Ability Time is computed from: the most recent race or
// another one typed in, asked until one is accepted. May set the horse's
// Ability Time marks, never clears them.
AbilityRace selectAbilityRace(Console& console, const RaceCard& card, const RecentRace& recent, HorseWork& work);

void showAbilityTime(Console& console, const std::string& name, float abilityTime, std::int16_t displayPause);

}  // namespace zeltran
