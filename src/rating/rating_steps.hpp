#pragma once
// The rating dialogues of one horse, in the order the horse loop runs them.
#include <string>

#include "race/horse_context.hpp"

namespace zeltran {

class Console;
struct RaceCard;
struct HorseWork;

// Asks the name (written straight into the row) and the totals; sets the
// ratings and their brackets.
void ratePerformanceClass(const HorseContext& horse);
void rateLayoffAndWorkouts(Console& console, const RaceCard& card, const std::string& name, HorseWork& work);
void enterRecentRace(Console& console, const std::string& name, HorseWork& work);
void rateRaceShape(Console& console, const RaceCard& card, const std::string& name, HorseWork& work);

}  // namespace zeltran
