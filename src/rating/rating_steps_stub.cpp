#include "rating/rating_steps.hpp"

#include "flow/records.hpp"

namespace zeltran {

// Each dialogue replaces its stub here when it is built.
void ratePerformanceClass(Console&, const RaceCard&, const Settings&, HorseRow&, HorseWork&) {}
void rateLayoffAndWorkouts(Console&, const RaceCard&, const std::string&, HorseWork&) {}
void enterRecentRace(Console&, const std::string&, HorseWork&) {}
void rateRaceShape(Console&, const RaceCard&, const std::string&, HorseWork&) {}

}  // namespace zeltran
