#pragma once
// The comments, RL and Str of the horse's most recent race.
//
// Three steps in order, comments, RL and Str, so that a dialogue can clear
// the screen between them. The questions are asked through the callback
// only when a mark depends on them, each at most once: E and D from
// raceShapeRL, F from raceShapeStr.
//
// Lengths and leads are compared as the exact decimals typed; the close
// margin T is 3 lengths after a sprint (recent race code 6 or lower) and 5
// after a route; the distance gain is the recent race's furlongs less the
// race card's, each as its shortest decimal (8.18182, not 8.1818199).
#include <functional>
#include <string>

#include "race/marks.hpp"
#include "race/race_shape_trace.hpp"

namespace zeltran {

struct RecentRace;

// The questions, by their letters:
//  E: did the horse run "evenly" in that race;
//  D: is the horse dropping in class;
//  F: was that last race more than 28 days after its previous race.
enum class RaceShapeQuestion { E, D, F };

// Asks one question and says whether the answer is a yes (isYes).
using AskRaceShape = std::function<bool(RaceShapeQuestion)>;

struct RaceShapeComments {
    std::string igPart;  // "ig," or empty
    std::string sgPart;  // "sg," or empty
    std::string wPart;   // "w," or empty
    ShapeCommentsTrace trace;

    // The comments text: "ig,sg,w," or any part of it, in that order.
    std::string text() const;
};

// A mark with the rule that set it and the answers it was given.
struct RlMark {
    ShapeMark mark = ShapeMark::unrated;  // plus, neutral or minus
    RlTrace trace;
};
struct StrMark {
    ShapeMark mark = ShapeMark::unrated;  // plus, neutral or minus
    StrTrace trace;
};

// The "ig,", "sg," and "w," codes. Asks nothing.
RaceShapeComments raceShapeComments(const RecentRace& recent);

// RL; may ask E and then D.
RlMark raceShapeRL(const RecentRace& recent, float cardFurlongs, const RaceShapeComments& comments,
                   const AskRaceShape& ask);

// Str, given the RL just set; may ask F.
StrMark raceShapeStr(const RecentRace& recent, float cardFurlongs, ShapeMark rl, const AskRaceShape& ask);

}  // namespace zeltran
