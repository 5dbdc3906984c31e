#pragma once
// The Ability Time race taken from the horse's most recent race. In a
// sprint's past performances the second call is at 4 furlongs; in a route's
// the first call is at 4 furlongs and the second at 6.
#include "race/ability_race.hpp"
#include "race/recent_race.hpp"

namespace zeltran {

struct RecentAbilityRace {
    AbilityRace race;
    // The Ability Time then comes from a race of the other kind: bracket it.
    bool setMarks = false;
};

// Codes 6 or less count as sprint races, 7 or more as routes. Refusing
// codes and variants is the caller's part.
RecentAbilityRace abilityRaceFromRecent(const RecentRace& recent, TargetKind target);

}  // namespace zeltran
