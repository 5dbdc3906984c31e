#pragma once
// The rating dialogues of one horse, in the order the horse loop runs them.
#include <string>

namespace zeltran {

class Console;
struct RaceCard;
struct Settings;
struct HorseRow;
struct HorseWork;

// Asks the name (written straight into the row) and the totals; sets the
// ratings and their marks.
void ratePerformanceClass(Console& console, const RaceCard& card, const Settings& settings, HorseRow& row,
                          HorseWork& work);
void rateLayoffAndWorkouts(Console& console, const RaceCard& card, const std::string& name, HorseWork& work);
void enterRecentRace(Console& console, const std::string& name, HorseWork& work);
void rateRaceShape(Console& console, const RaceCard& card, const std::string& name, HorseWork& work);

}  // namespace zeltran
