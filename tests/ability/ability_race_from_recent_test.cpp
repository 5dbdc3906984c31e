#include "ability/ability_race_from_recent.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <string>

namespace zeltran {
namespace {

Decimal d(const char* text) { return Decimal::parse(text); }

// Every field different, so a field taken from the wrong call shows.
RecentRace recentRace(std::int16_t code) {
    RecentRace r;
    r.distanceCode = code;
    r.furlongs = 8.0f;
    r.firstCallTime = d("46.1");
    r.secondCallTime = d("71.2");
    r.finalTime = d("97.3");
    r.firstCall.position = 2;
    r.firstCall.lengths = d("1.25");
    r.secondCall.position = 3;
    r.secondCall.lengths = d("2.5");
    r.stretch.position = 4;
    r.stretch.lengths = d("3.75");
    r.finish.position = 5;
    r.finish.lengths = d("4.5");
    r.trackVariant = 17;
    return r;
}

enum class Calls { fourToSix, secondToFinish };

struct FromRecentCase {
    TargetKind target;
    std::int16_t code;
    Calls calls;
    bool setMarks;
};

void PrintTo(const FromRecentCase& c, std::ostream* out) {
    *out << (c.target == TargetKind::route ? "route" : "sprint") << " target, code " << c.code;
}

std::string caseName(const testing::TestParamInfo<FromRecentCase>& info) {
    const FromRecentCase& c = info.param;
    return std::string(c.target == TargetKind::sprint ? "sprintTarget" : "routeTarget") + "Code" +
           (c.code < 0 ? "Minus" + std::to_string(-c.code) : std::to_string(c.code));
}

class AbilityRaceFromRecentTest : public testing::TestWithParam<FromRecentCase> {};

TEST_P(AbilityRaceFromRecentTest, TakesTheCallsOfItsRow) {
    const FromRecentCase& c = GetParam();
    const RecentAbilityRace chosen = abilityRaceFromRecent(recentRace(c.code), c.target);
    const AbilityRace& race = chosen.race;
    EXPECT_EQ(race.distanceCode, c.code);
    EXPECT_EQ(race.trackVariant, 17);
    if (c.calls == Calls::fourToSix) {
        EXPECT_EQ(race.callTime, d("46.1"));
        EXPECT_EQ(race.callLengths, d("1.25"));
        EXPECT_EQ(race.endTime, d("71.2"));
        EXPECT_EQ(race.endLengths, d("2.5"));
    } else {
        EXPECT_EQ(race.callTime, d("71.2"));
        EXPECT_EQ(race.callLengths, d("2.5"));
        EXPECT_EQ(race.endTime, d("97.3"));
        EXPECT_EQ(race.endLengths, d("4.5"));
    }
    EXPECT_EQ(chosen.setMarks, c.setMarks);
}

INSTANTIATE_TEST_SUITE_P(Rows, AbilityRaceFromRecentTest,
                         testing::Values(
                             // A sprint for a sprint: second call (4 furlongs) to the finish.
                             FromRecentCase{TargetKind::sprint, 2, Calls::secondToFinish, false},
                             FromRecentCase{TargetKind::sprint, 6, Calls::secondToFinish, false},
                             // A route for a sprint: first call (4 furlongs) to second (6), bracketed.
                             FromRecentCase{TargetKind::sprint, 7, Calls::fourToSix, true},
                             FromRecentCase{TargetKind::sprint, 11, Calls::fourToSix, true},
                             FromRecentCase{TargetKind::sprint, 12, Calls::fourToSix, true},
                             // A route for a route: second call (6 furlongs) to the finish.
                             FromRecentCase{TargetKind::route, 7, Calls::secondToFinish, false},
                             FromRecentCase{TargetKind::route, 13, Calls::secondToFinish, false},
                             // A sprint for a route: second call (4 furlongs) to the finish, bracketed.
                             FromRecentCase{TargetKind::route, 4, Calls::secondToFinish, true},
                             FromRecentCase{TargetKind::route, 6, Calls::secondToFinish, true},
                             // Codes the dialogue refuses keep to the kind their number gives.
                             FromRecentCase{TargetKind::sprint, 0, Calls::secondToFinish, false},
                             FromRecentCase{TargetKind::route, -1, Calls::secondToFinish, true},
                             FromRecentCase{TargetKind::route, 15, Calls::secondToFinish, false},
                             FromRecentCase{TargetKind::sprint, 15, Calls::fourToSix, true}),
                         caseName);

}  // namespace
}  // namespace zeltran
