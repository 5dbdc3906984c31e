#pragma once
// The comma-delimited single-file past-performance layout: one line per
// horse entered, text in double quotes, every race of one card in one file.
// Fields are numbered from 1 as the vendor's published field list numbers
// them; a field of the past races or workouts is its first number plus the
// race or workout (0 for the most recent). Only these fields are read.
#include <cstddef>

namespace zeltran::pastperf {

inline constexpr std::size_t fieldsPerLine = 1435;

// A card is a few megabytes; a file beyond this is no card.
inline constexpr std::size_t largestFile = 32u << 20;

inline constexpr int pastRaces = 10;
inline constexpr int workouts = 12;

namespace field {
// Today's race.
inline constexpr int track = 1;         // text, 3
inline constexpr int raceDate = 2;      // yyyymmdd
inline constexpr int raceNumber = 3;    // 99
inline constexpr int distance = 6;      // yards, negative for an "about" distance
inline constexpr int purse = 12;        // whole dollars
inline constexpr int morningLine = 44;  // odds to 1, 999.99
inline constexpr int horseName = 45;    // text, 25
// Workouts 1 to 12, the most recent first.
inline constexpr int workoutDate = 102;      // yyyymmdd
inline constexpr int workoutTime = 114;      // seconds and hundredths, negative for the best of the day
inline constexpr int workoutDistance = 138;  // yards, negative for an "about" distance
// Past races 1 to 10, the most recent first.
inline constexpr int pastRaceDate = 256;       // yyyymmdd
inline constexpr int daysSincePrevious = 266;  // days from the race before it
inline constexpr int pastDistance = 316;       // yards, negative for an "about" distance
inline constexpr int entrants = 346;           // horses in the field
inline constexpr int tripComment = 396;        // text, 100
inline constexpr int pastPurse = 556;          // whole dollars
inline constexpr int firstCallPosition = 576;  // a position, or a letter for a call missed
inline constexpr int secondCallPosition = 586;
inline constexpr int stretchPosition = 606;
inline constexpr int finishPosition = 616;
inline constexpr int firstCallLengths = 656;  // lengths behind, or the lead of the horse in front
inline constexpr int secondCallLengths = 676;
inline constexpr int stretchLengths = 716;
inline constexpr int finishLengths = 736;
inline constexpr int trackVariant = 866;
inline constexpr int twoFurlongFraction = 876;  // the leader's time, seconds and hundredths
inline constexpr int fourFurlongFraction = 896;
inline constexpr int sixFurlongFraction = 916;
inline constexpr int finalTime = 1036;
}  // namespace field

}  // namespace zeltran::pastperf
