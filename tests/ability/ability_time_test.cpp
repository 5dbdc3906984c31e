#include "ability/ability_time.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <string>

#include "ability/ability_race_from_recent.hpp"
#include "numbers/faults.hpp"
#include "numbers/using_format.hpp"
#include "race/race_time.hpp"

namespace zeltran {
namespace {

Decimal d(const char* text) { return Decimal::parse(text); }

// An AbilityRace from the answers as typed: times in minsec.fifths, lengths
// already 0 where the horse led.
AbilityRace typedRace(std::int16_t code, float callTime, float callLengths, float endTime, float endLengths,
                      std::int16_t variant) {
    AbilityRace race;
    race.distanceCode = code;
    race.callTime = toSecFifths(Decimal::ofSingle(callTime));
    race.callLengths = Decimal::ofSingle(callLengths);
    race.endTime = toSecFifths(Decimal::ofSingle(endTime));
    race.endLengths = Decimal::ofSingle(endLengths);
    race.trackVariant = variant;
    return race;
}

std::string shown(float abilityTime) { return formatUsing("##.#", abilityTime); }

struct ComputeCase {
    const char* name;
    AbilityRace race;
    TargetKind target;
    float abilityTime;
    const char* text;
};

void PrintTo(const ComputeCase& c, std::ostream* out) { *out << c.name; }

class ComputeAbilityTimeTest : public testing::TestWithParam<ComputeCase> {};

TEST_P(ComputeAbilityTimeTest, FromTheTypedRace) {
    const ComputeCase& c = GetParam();
    const float result = computeAbilityTime(c.race, c.target).time;
    EXPECT_EQ(result, c.abilityTime);
    EXPECT_EQ(shown(result), c.text);
    EXPECT_EQ(Decimal::ofSingle(result), Decimal::ofSingle(c.abilityTime));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeAbilityTimeTest,
    testing::Values(
        // 5 1/2 furlongs for a sprint: 64.3 maps to 70.4, R 70.8 less 0.2.
        ComputeCase{"WorkedSprintFromFiveAndAHalf", typedRace(3, 46.1f, 1.25f, 104.3f, 0.0f, 22), TargetKind::sprint,
                    70.3f, "70.3"},
        // 7 furlongs for a route: own 4 furlongs 47.6 earns 0.4 for pace.
        ComputeCase{"WorkedRouteFromSevenFurlongs", typedRace(6, 46.3f, 4.5f, 124.1f, 2.0f, 19), TargetKind::route,
                    36.1f, "36.1"},
        // 1 mile 70 yds. for a sprint: the 6-furlong call is the end point.
        ComputeCase{"WorkedSprintFromMileSeventy", typedRace(9, 46.4f, 2.0f, 111.3f, 1.0f, 18), TargetKind::sprint,
                    71.4f, "71.4"},
        // A longer route for a sprint is no different: no allowance here.
        ComputeCase{"SprintFromMileAndAnEighth", typedRace(11, 46.4f, 2.0f, 111.3f, 1.0f, 18), TargetKind::sprint,
                    71.4f, "71.4"},
        // Led at the call and won: own call is the leader's, no credit.
        ComputeCase{"LedAndWon", typedRace(4, 45.0f, 0.0f, 110.0f, 0.0f, 20), TargetKind::sprint, 70.0f, "70.0"},
        // 2 behind, then 4.5 behind: G -2.5 charges 3 lengths.
        ComputeCase{"GroundLost", typedRace(4, 45.0f, 2.0f, 110.0f, 4.5f, 20), TargetKind::sprint, 71.0f, "71.0"},
        // Lengths typed 2.3 and 1.3 gain exactly one length.
        ComputeCase{"InexactLengthsGainOne", typedRace(4, 45.0f, 2.3f, 110.0f, 1.3f, 20), TargetKind::sprint, 70.1f,
                    "70.1"},
        // 1 1/4 miles: 26.4 seconds off the final time.
        ComputeCase{"RouteFromMileAndAQuarter", typedRace(13, 111.2f, 0.0f, 202.1f, 0.0f, 20), TargetKind::route, 35.4f,
                    "35.4"},
        // A 1-mile route keeps its final time.
        ComputeCase{"RouteFromOneMile", typedRace(7, 111.2f, 1.0f, 138.0f, 0.0f, 20), TargetKind::route, 38.0f, "38.0"},
        // 6 furlongs for a route: no table, pace from own 4 furlongs 47.4.
        ComputeCase{"RouteFromSixFurlongs", typedRace(4, 46.3f, 4.0f, 110.4f, 1.0f, 20), TargetKind::route, 35.0f,
                    "35.0"},
        // The best a sprint carried to the mile earns for pace is 2.6.
        ComputeCase{"RouteFromSprintSlowPace", typedRace(4, 51.1f, 5.0f, 112.0f, 0.0f, 20), TargetKind::route, 34.3f,
                    "34.3"},
        // Variants 9 and 40, the ends of the allowances.
        ComputeCase{"VariantNine", typedRace(4, 45.0f, 0.0f, 110.0f, 0.0f, 9), TargetKind::sprint, 71.2f, "71.2"},
        ComputeCase{"VariantForty", typedRace(4, 45.0f, 0.0f, 110.0f, 0.0f, 40), TargetKind::sprint, 68.0f, "68.0"},
        // Codes the dialogue refuses still give a defined result: no table,
        // no allowance, the times as they are.
        ComputeCase{"SprintRaceWithoutCode", typedRace(0, 45.0f, 0.0f, 110.0f, 0.0f, 20), TargetKind::sprint, 70.0f,
                    "70.0"},
        ComputeCase{"RouteTargetCodeFourteen", typedRace(14, 111.2f, 1.0f, 138.0f, 0.0f, 20), TargetKind::route, 38.0f,
                    "38.0"},
        ComputeCase{"RouteTargetCodeFifteen", typedRace(15, 111.2f, 1.0f, 138.0f, 0.0f, 20), TargetKind::route, 38.0f,
                    "38.0"}),
    [](const testing::TestParamInfo<ComputeCase>& tested) { return std::string(tested.param.name); });

// The route worked example comes from the most recent race, with and
// without the variant that lifts 37.6 to 38.0.
TEST(ComputeAbilityTime, WorkedRouteFromTheMostRecentRace) {
    RecentRace recent;
    recent.distanceCode = 10;
    recent.secondCallTime = toSecFifths(Decimal::ofSingle(111.2f));
    recent.secondCall.lengths = Decimal::ofSingle(2.5f);
    recent.finalTime = toSecFifths(Decimal::ofSingle(143.4f));
    recent.finish.lengths = Decimal::ofSingle(0.75f);
    recent.trackVariant = 15;
    const RecentAbilityRace chosen = abilityRaceFromRecent(recent, TargetKind::route);
    EXPECT_FALSE(chosen.setMarks);
    EXPECT_EQ(chosen.race.callTime, d("71.2"));
    EXPECT_EQ(chosen.race.endTime, d("103.4"));

    const float result = computeAbilityTime(chosen.race, TargetKind::route).time;
    EXPECT_EQ(result, 38.0f);
    EXPECT_EQ(shown(result), "38.0");

    AbilityRace plain = chosen.race;
    plain.trackVariant = 18;
    EXPECT_EQ(computeAbilityTime(plain, TargetKind::route).time, 37.3f);
}

TEST(ComputeAbilityTime, InexactLengthsMatchTheExactOnes) {
    const AbilityRace inexact = typedRace(3, 46.1f, 2.3f, 104.3f, 1.3f, 22);
    const AbilityRace exact = typedRace(3, 46.1f, 2.0f, 104.3f, 1.0f, 22);
    EXPECT_EQ(computeAbilityTime(inexact, TargetKind::sprint).time, computeAbilityTime(exact, TargetKind::sprint).time);
    const AbilityRace inexactRoute = typedRace(6, 46.3f, 7.8f, 124.1f, 0.3f, 19);  // G exactly 7.5
    const AbilityRace exactRoute = typedRace(6, 46.3f, 7.5f, 124.1f, 0.0f, 19);
    EXPECT_EQ(computeAbilityTime(inexactRoute, TargetKind::route).time,
              computeAbilityTime(exactRoute, TargetKind::route).time);
    // In binary 6.6 - 0.1 falls just short of 6.5.
    const AbilityRace inexactFive = typedRace(4, 45.0f, 6.6f, 110.0f, 0.1f, 20);
    const AbilityRace exactFive = typedRace(4, 45.0f, 6.5f, 110.0f, 0.0f, 20);
    EXPECT_EQ(computeAbilityTime(inexactFive, TargetKind::sprint).time,
              computeAbilityTime(exactFive, TargetKind::sprint).time);
}

TEST(ComputeAbilityTime, AbsurdValuesFault) {
    EXPECT_THROW(computeAbilityTime(typedRace(4, 45.0f, 40000.0f, 110.0f, 0.0f, 20), TargetKind::sprint),
                 ArithmeticFault);
    EXPECT_THROW(computeAbilityTime(typedRace(4, 45.0f, 0.0f, 110.0f, 40000.0f, 20), TargetKind::sprint),
                 ArithmeticFault);
    EXPECT_THROW(computeAbilityTime(typedRace(4, 1e30f, 0.0f, 110.0f, 0.0f, 20), TargetKind::sprint), ArithmeticFault);
    EXPECT_THROW(computeAbilityTime(typedRace(7, 45.0f, 0.0f, 1e30f, 0.0f, 20), TargetKind::route), ArithmeticFault);
}

struct LengthsCase {
    const char* lengths;
    int whole;
};

TEST(WholeLengths, NearestToLengthsPlusOneHundredth) {
    for (const LengthsCase c :
         {LengthsCase{"0", 0}, LengthsCase{"0.5", 1}, LengthsCase{"1.25", 1}, LengthsCase{"1.5", 2},
          LengthsCase{"2.49", 2}, LengthsCase{"2.5", 3}, LengthsCase{"3.49", 4}, LengthsCase{"4.5", 5},
          LengthsCase{"6.49", 6}, LengthsCase{"0.75", 1}, LengthsCase{"-0.51", 0}, LengthsCase{"32767", 32767}})
        EXPECT_EQ(wholeLengths(d(c.lengths)), c.whole) << c.lengths;
    EXPECT_EQ(wholeLengths(Decimal::ofSingle(2.5f)), 3);
    EXPECT_THROW(wholeLengths(d("32767.49")), ArithmeticFault);
    EXPECT_THROW(wholeLengths(d("-32769")), ArithmeticFault);
}

TEST(GainBand, CreditsAtMostSixLengthsAndChargesLossesInFull) {
    for (const LengthsCase c :
         {LengthsCase{"-2.5", -3},  LengthsCase{"-1.5", -2}, LengthsCase{"-0.5", -1}, LengthsCase{"-0.49", 0},
          LengthsCase{"-0.005", 0}, LengthsCase{"-10", -10}, LengthsCase{"0", 0},     LengthsCase{"0.99", 0},
          LengthsCase{"1", 1},      LengthsCase{"1.75", 1},  LengthsCase{"1.99", 1},  LengthsCase{"2", 2},
          LengthsCase{"2.5", 2},    LengthsCase{"2.99", 2},  LengthsCase{"3", 3},     LengthsCase{"4.99", 3},
          LengthsCase{"5", 4},      LengthsCase{"6.49", 4},  LengthsCase{"6.5", 5},   LengthsCase{"7.49", 5},
          LengthsCase{"7.5", 6},    LengthsCase{"100", 6}})
        EXPECT_EQ(gainBand(d(c.lengths)), c.whole) << c.lengths;
    EXPECT_THROW(gainBand(d("-40000")), ArithmeticFault);
}

TEST(GainBand, TypedLengthsMeetTheLimitsExactly) {
    auto gained = [](float call, float end) { return gainBand(Decimal::ofSingle(call) - Decimal::ofSingle(end)); };
    EXPECT_EQ(gained(2.3f, 1.3f), 1);
    EXPECT_EQ(gained(3.3f, 0.3f), 3);
    EXPECT_EQ(gained(5.1f, 0.1f), 4);
    EXPECT_EQ(gained(6.6f, 0.1f), 5);
    EXPECT_EQ(gained(7.8f, 0.3f), 6);
    EXPECT_EQ(gained(1.3f, 3.8f), -3);
}

struct PaceCase {
    const char* ownCall;
    const char* allowance;
};

TEST(PaceAllowance, BandsOfFourTenthsAndOneOfEight) {
    for (const PaceCase c :
         {PaceCase{"40", "0"},      PaceCase{"46.8", "0"},    PaceCase{"46.99", "0"},  PaceCase{"47", "0.2"},
          PaceCase{"47.2", "0.2"},  PaceCase{"47.39", "0.2"}, PaceCase{"47.4", "0.4"}, PaceCase{"47.6", "0.4"},
          PaceCase{"47.8", "0.6"},  PaceCase{"48.2", "0.8"},  PaceCase{"48.6", "1"},   PaceCase{"49", "1.2"},
          PaceCase{"49.4", "1.4"},  PaceCase{"49.8", "1.6"},  PaceCase{"50.2", "1.8"}, PaceCase{"50.6", "2"},
          PaceCase{"51", "2.2"},    PaceCase{"51.39", "2.2"}, PaceCase{"51.4", "2.4"}, PaceCase{"52", "2.4"},
          PaceCase{"52.19", "2.4"}, PaceCase{"52.2", "2.6"},  PaceCase{"60", "2.6"}})
        EXPECT_EQ(paceAllowance(d(c.ownCall)), d(c.allowance)) << c.ownCall;
}

TEST(VariantAllowance, EveryVariantFromNineToForty) {
    const std::array<const char*, 32> seconds = {
        "1.4",  "1.2",  "1",    "0.8",  "0.6",  "0.4",  "0.4",  "0.2",  "0.2",  // 9..17
        "0",    "0",    "0",                                                    // 18..20
        "-0.2", "-0.2", "-0.4", "-0.4", "-0.6", "-0.6", "-0.8", "-0.8",         // 21..28
        "-1",   "-1",   "-1.2", "-1.2", "-1.4", "-1.4", "-1.6", "-1.6",         // 29..36
        "-1.8", "-1.8", "-2",   "-2",                                           // 37..40
    };
    for (std::int16_t variant = 9; variant <= 40; ++variant)
        EXPECT_EQ(variantAllowance(variant), d(seconds[static_cast<std::size_t>(variant - 9)])) << variant;
}

TEST(VariantAllowance, NothingOutsideNineToForty) {
    for (std::int16_t variant : std::initializer_list<std::int16_t>{-32768, -1, 0, 8, 41, 50, 32767})
        EXPECT_EQ(variantAllowance(variant), Decimal()) << variant;
}

struct RoundCase {
    const char* seconds;
    float abilityTime;
};

void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.seconds; }

class RoundAbilityTimeTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundAbilityTimeTest, ToSecondsAndFifths) {
    const float result = roundAbilityTime(d(GetParam().seconds));
    EXPECT_EQ(result, GetParam().abilityTime) << GetParam().seconds;
    EXPECT_EQ(Decimal::ofSingle(result), Decimal::ofSingle(GetParam().abilityTime));
}

INSTANTIATE_TEST_SUITE_P(Seconds, RoundAbilityTimeTest,
                         testing::Values(RoundCase{"70.6", 70.3f}, RoundCase{"70.8", 70.4f}, RoundCase{"71", 71.0f},
                                         RoundCase{"37.6", 37.3f}, RoundCase{"38", 38.0f}, RoundCase{"36.2", 36.1f},
                                         RoundCase{"71.8", 71.4f}, RoundCase{"0", 0.0f},
                                         // A hair below a whole second goes up to it.
                                         RoundCase{"37.99999", 38.0f}, RoundCase{"70.9", 71.0f},
                                         RoundCase{"70.89", 70.4f},
                                         // A second decimal: tenths of 10v round half to even.
                                         RoundCase{"70.1", 70.0f}, RoundCase{"70.3", 70.2f}, RoundCase{"70.5", 70.2f},
                                         RoundCase{"70.7", 70.4f}, RoundCase{"70.85", 70.4f}, RoundCase{"70.25", 70.1f},
                                         RoundCase{"-0.4", -0.7f},  // w is -1: the fifths count up from it
                                         RoundCase{"32767.8", 32767.4f}));

TEST(RoundAbilityTime, ShowsAsTyped) {
    EXPECT_EQ(Decimal::ofSingle(roundAbilityTime(d("70.6"))).toString(), "70.3");
    EXPECT_EQ(shown(roundAbilityTime(d("37.6"))), "37.3");
    EXPECT_EQ(shown(roundAbilityTime(d("71"))), "71.0");
}

TEST(RoundAbilityTime, FaultsWhenTheWholeSecondsLeaveSixteenBits) {
    EXPECT_THROW(roundAbilityTime(d("32768")), ArithmeticFault);
    EXPECT_THROW(roundAbilityTime(d("-32768.2")), ArithmeticFault);
    EXPECT_EQ(roundAbilityTime(d("32767.9")), 32768.0f);  // going up past 16 bits does not wrap
}

}  // namespace
}  // namespace zeltran
