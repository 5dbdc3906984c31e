// The rules of the reading one by one, at their boundaries.
#include <gtest/gtest.h>

#include <cmath>

#include "pastperf/pp_rules.hpp"
#include "race/distances.hpp"

namespace zeltran::pastperf {
namespace {

TEST(PastPerformanceRules, MenuLengthsAreTheMenusFurlongs) {
    for (std::size_t i = 0; i < menuYards.size(); ++i) {
        EXPECT_EQ(menuYards[i], std::lround(distanceTable[i].furlongs * 220)) << distanceTable[i].menuText;
        EXPECT_EQ(menuCodeOf(menuYards[i]), distanceTable[i].code);
    }
    EXPECT_EQ(menuCodeOf(1650), std::nullopt);
    EXPECT_EQ(menuCodeOf(0), std::nullopt);
}

TEST(PastPerformanceRules, NearestMenuLengthATieToTheShorter) {
    const std::pair<int, int> cases[] = {
        {880, 1},  {990, 1},  {1045, 1}, {1046, 2},  {1650, 6},  {1651, 7},  {1780, 7},
        {1781, 8}, {1815, 8}, {1816, 9}, {2420, 13}, {2421, 14}, {3520, 14},
    };
    for (const auto& [yards, code] : cases) EXPECT_EQ(nearestMenuCode(yards), code) << yards;
}

TEST(PastPerformanceRules, TimesToTheNearestFifthAHalfGoingUp) {
    const std::pair<Hundredths, const char*> cases[] = {
        {2211, "22.1"},   {4530, "45.2"}, {7096, "111.0"},  {2209, "22.0"}, {2210, "22.1"},
        {2229, "22.1"},   {2230, "22.2"}, {5990, "100.0"},  {5989, "59.4"}, {11999, "200.0"},
        {14987, "229.4"}, {100, "1.0"},   {18000, "300.0"}, {4485, "44.4"}, {4490, "45.0"},
    };
    for (const auto& [seconds, typed] : cases) EXPECT_EQ(minSecFifths(seconds), typed) << seconds;
}

TEST(PastPerformanceRules, LengthsAsTyped) {
    const std::pair<Hundredths, const char*> cases[] = {
        {0, "0"}, {50, "0.5"}, {125, "1.25"}, {300, "3"}, {1010, "10.1"}, {1001, "10.01"}, {-150, "-1.5"},
    };
    for (const auto& [lengths, typed] : cases) EXPECT_EQ(lengthsText(lengths), typed);
}

TEST(PastPerformanceRules, ClassBandsAtOnePointTwo) {
    const struct {
        std::optional<std::int64_t> past, today;
        ClassBand band;
        bool dropping;  // today's 1.2 times at most the past race's
    } cases[] = {
        {36000, 30000, ClassBand::higher, true}, {35999, 30000, ClassBand::same, false},
        {25000, 30000, ClassBand::lower, false}, {25001, 30000, ClassBand::same, false},
        {30000, 30000, ClassBand::same, false},  {std::nullopt, 30000, ClassBand::unknown, false},
        {0, 30000, ClassBand::unknown, false},   {30000, std::nullopt, ClassBand::unknown, false},
        {99999999, 1, ClassBand::higher, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classBand(c.past, c.today), c.band) << c.past.value_or(-1);
        EXPECT_EQ(droppingInClass(c.today, c.past), c.dropping) << c.past.value_or(-1);
    }
}

TEST(PastPerformanceRules, EvenlyAsAWordInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"Evenly late", true}, {"ran EVEN", true},   {"even-paced", true}, {"4w,evenly", true},
        {"uneven", false},     {"evened up", false}, {"", false},          {"never a factor", false},
    };
    for (const auto& [comment, yes] : cases) EXPECT_EQ(ranEvenly(comment), yes) << comment;
}

TEST(PastPerformanceRules, WorkoutsByDistanceAndDaysBefore) {
    const auto day = [](int n) { return PpDate{2024, 3, 1, 1000 - n}; };
    const PpDate today = day(0);
    const auto work = [&](int daysBefore, int yards, bool best = false) {
        return Workout{day(daysBefore), best, yards};
    };
    // Within 10 days means 1 to 10 before: the day of the race does not count.
    EXPECT_TRUE(workoutWithinTenDays({work(10, 880)}, today).work);
    EXPECT_FALSE(workoutWithinTenDays({work(11, 880)}, today).work);
    EXPECT_FALSE(workoutWithinTenDays({work(0, 880)}, today).work);
    EXPECT_FALSE(workoutWithinTenDays({work(3, 879)}, today).work);
    // 4 furlongs within 21 days, then a later 3 furlongs before today.
    const WorkoutFinding b = workoutFollowedByThree({work(2, 660), work(21, 990)}, today);
    EXPECT_EQ(b.work, 1);
    EXPECT_EQ(b.laterWork, 0);
    EXPECT_FALSE(workoutFollowedByThree({work(22, 880), work(2, 660)}, today).work);
    EXPECT_FALSE(workoutFollowedByThree({work(5, 880), work(5, 660)}, today).work) << "the same day is not later";
    EXPECT_FALSE(workoutFollowedByThree({work(9, 660), work(5, 880)}, today).work) << "the 3 furlongs came first";
    EXPECT_FALSE(workoutFollowedByThree({work(5, 880), work(3, 700)}, today).work);
    // 5 furlongs or more, or 4 the best of its day, within 10 days.
    EXPECT_TRUE(strongWorkout({work(10, 1100)}, today).work);
    EXPECT_TRUE(strongWorkout({work(4, 880, true)}, today).work);
    EXPECT_FALSE(strongWorkout({work(4, 880)}, today).work);
    EXPECT_FALSE(strongWorkout({work(4, 990, true)}, today).work);
    EXPECT_FALSE(strongWorkout({work(11, 1320)}, today).work);
}

}  // namespace
}  // namespace zeltran::pastperf
