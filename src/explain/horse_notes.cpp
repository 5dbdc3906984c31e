// The checks on what was typed for the most recent race and the Ability Time race.
#include <array>
#include <string>
#include <string_view>

#include "explain/explain_words.hpp"
#include "explain/horse_sections.hpp"
#include "numbers/using_format.hpp"
#include "race/horse_work.hpp"
#include "race/marks.hpp"
#include "rating/layoff.hpp"
#include "rating/performance_class.hpp"

namespace zeltran {

// ---------------------------------------------------------------- checks

void recentNotes(const HorseWork& work, Notes& notes) {
    const RecentRaceTyped& w = work.recentTyped;
    const RecentRace& r = work.recent;
    const bool sprint = isSprint(r.distanceCode);
    const std::optional<Decimal> firstAt = Decimal::fromInt(sprint ? 2 : 4);
    const std::optional<Decimal> secondAt = Decimal::fromInt(sprint ? 4 : 6);
    const std::string finalDistance =
        distanceOf(r.distanceCode) ? std::string(distanceOf(r.distanceCode)->menuText) : "";
    const std::vector<TypedTime> times = {
        {"Time at first call (minsec.fifths)", w.firstCallTyped, firstAt, sprint ? "2 furlongs" : "4 furlongs",
         w.firstCallText},
        {"Time at second call (minsec.fifths)", w.secondCallTyped, secondAt, sprint ? "4 furlongs" : "6 furlongs",
         w.secondCallText},
        {"Time at end of race (minsec.fifths)", w.finalTyped, furlongsOf(r.distanceCode), finalDistance, w.finalText},
    };
    for (const TypedTime& t : times) checkTime(t, notes);
    checkTimeOrder(times, notes);
    const auto typedLengths = [](std::int16_t position, Decimal lengths, Decimal lead) {
        return position == 1 ? lead : lengths;
    };
    const std::array<TypedCall, 4> calls = {{
        {"Position at first call", Decimal::fromInt(r.firstCall.position), "Lengths behind at first call",
         typedLengths(r.firstCall.position, r.firstCall.lengths, r.firstCall.lead)},
        {"Position at second call", Decimal::fromInt(r.secondCall.position), "Lengths behind at second call",
         typedLengths(r.secondCall.position, r.secondCall.lengths, r.secondCall.lead)},
        {"Position at stretch call", Decimal::fromInt(r.stretch.position), "Lengths behind at stretch call",
         typedLengths(r.stretch.position, r.stretch.lengths, r.stretch.lead)},
        {"Position at finish", Decimal::fromInt(r.finish.position), "Lengths behind at finish",
         typedLengths(r.finish.position, r.finish.lengths, r.finish.lead), true},
    }};
    for (const TypedCall& c : calls) checkCall(c, false, notes);
}

void abilityNotes(const RaceCard& card, const HorseWork& work, Notes& notes) {
    const AbilityChoice& w = work.abilityChoice;
    const AbilityRace& race = work.ability;
    const bool routeTarget = targetKindOf(card) == TargetKind::route;
    const bool sprintRace = isSprint(race.distanceCode);
    const bool callAtSix = routeTarget && !sprintRace;
    const bool endAtSix = !routeTarget && !sprintRace;
    if (!w.fromRecent) {
        const std::string endDistance =
            endAtSix ? "6 furlongs"
                     : (distanceOf(race.distanceCode) ? std::string(distanceOf(race.distanceCode)->menuText) : "");
        const std::vector<TypedTime> times = {
            {callAtSix ? "Time after 6 furlongs (in minsec.fifths)" : "Time after 4 furlongs (in minsec.fifths)",
             w.typedCall.time, Decimal::fromInt(callAtSix ? 6 : 4), callAtSix ? "6 furlongs" : "4 furlongs",
             w.typedCall.timeText},
            {endAtSix ? "Time after 6 furlongs (in minsec.fifths)" : "Time at end of race (in minsec.fifths)",
             w.typedEnd.time, endAtSix ? std::optional<Decimal>(Decimal::fromInt(6)) : furlongsOf(race.distanceCode),
             endDistance, w.typedEnd.timeText},
        };
        for (const TypedTime& t : times) checkTime(t, notes);
        checkTimeOrder(times, notes);
        checkCall(
            {callAtSix ? "Position after 6 furlongs" : "Position after 4 furlongs", w.typedCall.position,
             callAtSix ? "Lengths behind after 6 furlongs" : "Lengths behind after 4 furlongs", w.typedCall.lengths},
            true, notes);
        checkCall({endAtSix ? "Position after 6 furlongs" : "Position at end of race", w.typedEnd.position,
                   endAtSix ? "Lengths behind after 6 furlongs" : "Lengths behind at end of race", w.typedEnd.lengths,
                   !endAtSix},
                  true, notes);
    }
    if (const auto furlongs = furlongsOf(race.distanceCode))
        checkAbilityRaceLength(distanceOf(race.distanceCode)->menuText, *furlongs,
                               Decimal::fromInt(routeTarget ? 8 : 6), notes);
}

}  // namespace zeltran
