#pragma once
// The Ability Time phase of one horse: race choice, computation, display.
#include <string>

namespace zeltran {

class Console;
struct RaceCard;
struct Settings;
struct HorseWork;

void rateAbilityTime(Console& console, const RaceCard& card, const Settings& settings, const std::string& name,
                     HorseWork& work);

}  // namespace zeltran
