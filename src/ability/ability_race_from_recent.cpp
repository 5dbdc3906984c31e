#include "ability/ability_race_from_recent.hpp"
#include "race/distances.hpp"

namespace zeltran {

RecentAbilityRace abilityRaceFromRecent(const RecentRace& recent, TargetKind target) {
    const bool sprintRace = isSprint(recent.distanceCode);
    RecentAbilityRace out;
    out.race.distanceCode = recent.distanceCode;
    out.race.trackVariant = recent.trackVariant;
    if (target == TargetKind::sprint && !sprintRace) {
        // 4 furlongs to the 6-furlong call.
        out.race.callTime = recent.firstCallTime;
        out.race.callLengths = recent.firstCall.lengths;
        out.race.endTime = recent.secondCallTime;
        out.race.endLengths = recent.secondCall.lengths;
    } else {
        out.race.callTime = recent.secondCallTime;
        out.race.callLengths = recent.secondCall.lengths;
        out.race.endTime = recent.finalTime;
        out.race.endLengths = recent.finish.lengths;
    }
    out.setMarks = sprintRace != (target == TargetKind::sprint);
    return out;
}

}  // namespace zeltran
