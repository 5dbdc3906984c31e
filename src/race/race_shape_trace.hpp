#pragma once
// How the comments, RL and Str were reached: the standings, and which rule
// set each of them.
#include <array>
#include <optional>

#include "numbers/decimal.hpp"

namespace zeltran {

// The points of call of the most recent race, in race order.
enum class CallPoint { first, second, stretch, finish };

// The pairs of calls that can show ground gained ("ig,"), in the order the
// rule tries them.
enum class IgPair { firstToSecond, firstToStretch, secondToStretch, firstToFinish, secondToFinish, stretchToFinish };

// The tests of "sg,", in the order tried: places, lengths, standings.
enum class SgTest { places, lengths, standings };

// The rows of the RL rules, in the order tried.
enum class RlRow {
    closeEverywhere,     // close at the stretch call and at every other call
    closeAtStretch,      // close at the stretch call only
    ranEvenly,           // E
    longerRaceClose,     // a furlong or more longer, close at the second call
    gainedGround,        // ig,
    droppingClassClose,  // D, and close at some call
    farBack,             // none of the above
};

// The rows of the Str rules, in the order tried.
enum class StrRow {
    wonDrawingAway,     // won by a margin that grew
    rlMinus,            // RL is -
    weakenedAfterGap,   // weakened, and F
    weakenedNotLonger,  // weakened in a race not a furlong longer
    weakenedFellBack,   // weakened, and fell back from the second call
    weakenedHeld,       // weakened, but held the second call's place
    didNotWeaken,
};

struct ShapeCommentsTrace {
    // S1, S2, S3 (lengths capped at 8) and SF, by CallPoint.
    std::array<Decimal, 4> standings{};
    Decimal stretchCapped;         // C3
    std::optional<IgPair> igPair;  // the first pair that passed
    bool igByStanding = false;     // it passed on standings, not on positions alone
    std::optional<SgTest> sgTest;  // the first test that passed

    Decimal standing(CallPoint at) const { return standings[static_cast<std::size_t>(at)]; }
};

struct RlTrace {
    Decimal closeMargin;   // T
    Decimal distanceGain;  // the recent race's furlongs less the card's
    RlRow row = RlRow::farBack;
    std::optional<bool> evenly;         // E
    std::optional<bool> droppingClass;  // D
};

struct StrTrace {
    StrRow row = StrRow::didNotWeaken;
    bool weakened = false;
    std::optional<bool> longGap;  // F
};

struct RaceShapeTrace {
    ShapeCommentsTrace comments;
    RlTrace rl;
    StrTrace str;
};

}  // namespace zeltran
