#pragma once
// A chance as the odds a tote board would show for it.
#include <string>

namespace zeltran {

// The tote's steps, shortest first: 1-5, 2-5, 1-2, 3-5, 4-5, 1-1, 6-5, 7-5,
// 3-2, 8-5, 9-5, 2-1, 5-2, 3-1, 7-2, 4-1, 9-2, 5-1, then every whole number
// to 20-1, then 25, 30, 40, 50, 60, 70, 80 and 99 to 1. The odds of a
// chance p are (1 - p) / p to 1, rounded to the step nearest on a log
// scale (between 2-1 and 5-2 the middle is 2.236-1); shorter than 1-5
// shows 1-5 and longer than 99-1 shows 99-1.
std::string fairOdds(double chance);

// Odds to 1 (a morning line, 3.5) as the step of the tote nearest them (7-2).
std::string toteOdds(double oddsToOne);

}  // namespace zeltran
