#pragma once
// A past-performance file read into its card: the fields the rules use,
// each checked for what the layout says it holds. Bytes in, values out;
// the file itself is read by the caller.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/outcome.hpp"
#include "pastperf/pp_layout.hpp"

namespace zeltran::pastperf {

// A number of the layout exactly, in hundredths: 22.11 seconds is 2211.
using Hundredths = std::int64_t;

struct PpDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayNumber = 0;  // on the dialogue's scale of days
    // As the dialogue's date questions take it: mm/dd/yyyy.
    std::string typed() const;
    friend bool operator==(const PpDate&, const PpDate&) = default;
};

// The points of call of a past race, in the order of the layout.
enum Call { firstCall, secondCall, stretchCall, finishCall };
inline constexpr int callCount = 4;

struct CallLine {
    // Nothing for an empty field or a letter that tells why the call was missed.
    std::optional<int> position;
    // Lengths behind, or the lead of the horse in front; nothing when empty.
    std::optional<Hundredths> lengths;
};

struct PastRace {
    std::optional<PpDate> date;  // nothing: the horse has no such race
    std::optional<int> daysSincePrevious;
    std::optional<int> yards;  // an "about" distance as its length
    std::optional<int> entrants;
    std::string tripComment;
    std::optional<std::int64_t> purse;
    std::array<CallLine, callCount> calls;
    std::optional<int> trackVariant;
    // The leader's times in hundredths of a second.
    std::optional<Hundredths> twoFurlongs;
    std::optional<Hundredths> fourFurlongs;
    std::optional<Hundredths> sixFurlongs;
    std::optional<Hundredths> finalTime;
};

struct Workout {
    PpDate date;
    bool bestOfDay = false;  // its time was given negative
    int yards = 0;           // an "about" distance as its length
};

struct Entry {
    int line = 0;  // in the file, from 1
    int raceNumber = 0;
    std::optional<int> yards;  // today's race, an "about" distance as its length
    std::optional<std::int64_t> purse;
    std::optional<Hundredths> morningLine;
    std::string name;  // trimmed
    std::vector<Workout> workouts;
    std::array<PastRace, pastRaces> past;
};

// The lines of one card, in the file's order.
struct PpCard {
    std::string track;  // trimmed
    PpDate date;
    std::vector<Entry> entries;
};

// Why a file cannot be used; line 0 is the file as a whole.
struct PpFault {
    int line = 0;
    std::string why;
};

// The card, or why the file cannot be used.
using PpRead = Outcome<PpCard, PpFault>;

// Every line or none: the first line that does not fit the layout refuses
// the whole file. `bytes` may stop short of the file: then its first
// largestFile + 1 bytes, which refuse it for its size.
PpRead readPastPerformances(std::string_view bytes);

// "FILE: line 3: why", the file's name as messages show names.
std::string faultText(std::string_view fileName, const PpFault& fault);

}  // namespace zeltran::pastperf
