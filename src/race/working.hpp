#pragma once
// The working of each rating step, kept beside its results: the values it
// used and worked out on the way, and the rule that set each mark. The
// dialogue shows only the results; an explanation prints the working.
#include <cstdint>
#include <optional>
#include <string>

#include "numbers/decimal.hpp"

namespace zeltran {

struct PerformanceWorking {
    bool routeFactor = false;  // the route factor weighed the calls, not the sprint factor
    float factor = 0;
    std::int16_t netClassPoints = 0;
    std::int16_t beatenDivisor = 0;
    // fieldHorses less each position total, in 16-bit arithmetic.
    std::int16_t esiDifference = 0;
    std::int16_t fsiDifference = 0;
    float callWeight = 0;
    float finishWeight = 0;
    float secondCallWeight = 0;
    // The PCR's denominator and its quotient times 100, as doubles for the
    // reader; the PCR itself is rounded from the exact quotient.
    double pcrDenominator = 0;
    double pcrQuotient = 0;
};

// The layoff bands of Rec: 1 to 7 days, 8 to 21, 22 to 28, 29 or more.
enum class LayoffBand { upToAWeek, upToThreeWeeks, upToFourWeeks, overFourWeeks };

// The band, and the answers to the workout questions (empty when not asked).
struct LayoffWorking {
    LayoffBand band = LayoffBand::upToAWeek;
    std::optional<bool> workoutA;
    std::optional<bool> workoutB;
    std::optional<bool> workoutC;
};

// The times of the most recent race as typed, before the minutes came off.
struct RecentRaceWorking {
    Decimal firstCallTyped;
    Decimal secondCallTyped;
    Decimal finalTyped;
    // The answers' text: "22.20" keeps the digit its value drops.
    std::string firstCallText;
    std::string secondCallText;
    std::string finalText;
};

struct RaceShapeWorking {
    Decimal closeMargin;   // T
    Decimal distanceGain;  // the recent race's furlongs less the card's
    // S1, S2, S3 (lengths capped at 8) and SF.
    Decimal firstStanding;
    Decimal secondStanding;
    Decimal stretchStanding;
    Decimal finishStanding;
    Decimal stretchCapped;      // C3
    int igPair = -1;            // the first pair of calls that passed, 0..5 in the order of the rules
    bool igByStanding = false;  // it passed on standings, not on positions alone
    int sgTest = -1;            // the first test that passed: 0 places, 1 lengths, 2 standings
    int rlRow = 0;              // the row of the RL rules that applied, 1..7
    int strRow = 0;             // the same for Str
    bool weakened = false;
    std::optional<bool> evenly;         // E
    std::optional<bool> droppingClass;  // D
    std::optional<bool> longGap;        // F
};

// One point of the other race as typed (the call or the end point).
struct TypedPoint {
    Decimal time;
    std::string timeText;  // the time's answer as typed
    Decimal position;
    Decimal lengths;
};

struct AbilityWorking {
    bool fromRecent = false;       // the race accepted was the most recent one
    bool otherRaceChosen = false;  // the other-race path was taken at some time
    bool otherKind = false;        // the most recent race, of the other kind
    // The other race's answers when it was the race accepted.
    TypedPoint typedCall;
    TypedPoint typedEnd;

    Decimal callSeconds;                // Tc
    std::int16_t callWholeLengths = 0;  // kc
    Decimal ownCall;
    std::optional<Decimal> tableValue;  // the six-furlong table's value, when a key matched
    bool tableLookedUp = false;         // a sprint race: its table was searched
    Decimal endTimeSeconds;             // the end time in seconds, before a route's allowance
    Decimal routeAllowance;             // taken off a route's time for a route target
    Decimal endSeconds;                 // Te
    Decimal fraction;                   // S
    Decimal lengthsGained;              // G
    std::int16_t gainBand = 0;          // b
    Decimal adjustedFraction;           // A
    std::int16_t endWholeLengths = 0;   // ke, a sprint for a route target
    Decimal ownEnd;
    Decimal paceAllowance;     // P
    Decimal raw;               // R before the variant
    Decimal variantAllowance;  // V
    Decimal withVariant;       // R + V
    Decimal wholeSeconds;      // w of the rounding
    Decimal fifthsPart;        // f before the carry
    bool carried = false;      // f was 0.45 or more: up to the next second
};

// Everything an explanation of one horse needs beside its results.
struct HorseWorking {
    PerformanceWorking performance;
    LayoffWorking layoff;
    RecentRaceWorking recent;
    RaceShapeWorking shape;
    AbilityWorking ability;
};

}  // namespace zeltran
