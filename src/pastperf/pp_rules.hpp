#pragma once
// The program's reading of past performances: which answer each question
// gets, as named constants and small rules. The README, the man page and
// --explain quote them; the answers are built from them alone.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pastperf/pp_file.hpp"

namespace zeltran::pastperf {

// How many past races the PCR totals use: --pp-races, 1 to 10.
inline constexpr int defaultPcrRaces = 5;
inline constexpr int mostPcrRaces = pastRaces;

// The lengths of the race-length menu in yards, codes 1 to 14.
inline constexpr std::array<int, 14> menuYards = {990,  1100, 1210, 1320, 1430, 1540, 1760,
                                                  1800, 1830, 1870, 1980, 2090, 2200, 2640};
constexpr bool increasing(const std::array<int, 14>& yards) {
    for (std::size_t i = 1; i < yards.size(); ++i)
        if (yards[i - 1] >= yards[i]) return false;
    return true;
}
static_assert(increasing(menuYards));

// Today's race is one of the menu's lengths, or it is left out.
std::optional<std::int16_t> menuCodeOf(int yards);
// A past race is typed as the menu length nearest its own; a tie goes to
// the shorter.
std::int16_t nearestMenuCode(int yards);

// Class: a past race whose purse is at least 1.2 times today's is of a
// higher class; one whose purse times 1.2 is at most today's, of a lower.
struct Ratio {
    int numerator;
    int denominator;
};
inline constexpr Ratio classRatio = {6, 5};
enum class ClassBand { higher, lower, same, unknown };
// Unknown when either purse is missing (empty or 0).
ClassBand classBand(std::optional<std::int64_t> pastPurse, std::optional<std::int64_t> todayPurse);
// Dropping in class: today's purse times 1.2 is at most the recent race's.
bool droppingInClass(std::optional<std::int64_t> todayPurse, std::optional<std::int64_t> recentPurse);

// More than this many days between the most recent race and the one
// before it: question F's yes.
inline constexpr int daysBeforePreviousRace = 28;

// Question E's yes: the trip comment has one of these as a word, in any case.
inline constexpr std::array<std::string_view, 2> evenlyWords = {"even", "evenly"};
bool ranEvenly(std::string_view tripComment);

// The workouts, by distance in yards and days before today's race (a work
// "within the past N days" is 1 to N days before it).
inline constexpr int fourFurlongYards = 880;  // "4 furlongs or longer": this or more
inline constexpr int threeFurlongYards = 660;
inline constexpr int fiveFurlongYards = 1100;  // "5 furlongs or longer": this or more
inline constexpr int shortWorkoutWindow = 10;
inline constexpr int longWorkoutWindow = 21;

// The works that make a yes, by their number in the file (0 the first);
// nothing for a no.
struct WorkoutFinding {
    std::optional<int> work;
    std::optional<int> laterWork;  // question B's 3-furlong work after it
};
// "4 furlong or longer workout within the past 10 days".
WorkoutFinding workoutWithinTenDays(const std::vector<Workout>& works, const PpDate& today);
// "... within the past 21 days, followed by at least one of 3 furlongs".
WorkoutFinding workoutFollowedByThree(const std::vector<Workout>& works, const PpDate& today);
// "5 furlong (or strong 4 furlong) workout within the past 10 days": 5
// furlongs or longer, or 4 furlongs the best of its day.
WorkoutFinding strongWorkout(const std::vector<Workout>& works, const PpDate& today);

// Seconds and hundredths as minsec.fifths to the nearest fifth, a half
// going up: 22.11 is "22.1", 45.30 "45.2", 70.96 "111.0".
std::string minSecFifths(Hundredths seconds);
// Lengths as typed: 2.75 is "2.75", 1.50 "1.5", 3.00 "3".
std::string lengthsText(Hundredths lengths);

}  // namespace zeltran::pastperf
