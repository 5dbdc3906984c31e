#include "pastperf/pp_rules.hpp"

#include <cctype>
#include <cstdlib>

namespace zeltran::pastperf {
namespace {

bool known(std::optional<std::int64_t> purse) { return purse && *purse > 0; }

// Days before today's race; a work on the day or after it is none.
bool within(const Workout& work, const PpDate& today, int days) {
    const int before = today.dayNumber - work.date.dayNumber;
    return before >= 1 && before <= days;
}

int index(std::size_t i) { return static_cast<int>(i); }

}  // namespace

std::optional<std::int16_t> menuCodeOf(int yards) {
    for (std::size_t i = 0; i < menuYards.size(); ++i)
        if (menuYards[i] == yards) return static_cast<std::int16_t>(i + 1);
    return std::nullopt;
}

std::int16_t nearestMenuCode(int yards) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < menuYards.size(); ++i)
        if (std::abs(menuYards[i] - yards) < std::abs(menuYards[best] - yards)) best = i;
    return static_cast<std::int16_t>(best + 1);
}

ClassBand classBand(std::optional<std::int64_t> pastPurse, std::optional<std::int64_t> todayPurse) {
    if (!known(pastPurse) || !known(todayPurse)) return ClassBand::unknown;
    if (*pastPurse * classRatio.denominator >= *todayPurse * classRatio.numerator) return ClassBand::higher;
    if (*pastPurse * classRatio.numerator <= *todayPurse * classRatio.denominator) return ClassBand::lower;
    return ClassBand::same;
}

bool droppingInClass(std::optional<std::int64_t> todayPurse, std::optional<std::int64_t> recentPurse) {
    return known(todayPurse) && known(recentPurse) &&
           *todayPurse * classRatio.numerator <= *recentPurse * classRatio.denominator;
}

bool ranEvenly(std::string_view tripComment) {
    std::size_t i = 0;
    while (i < tripComment.size()) {
        while (i < tripComment.size() && !std::isalpha(static_cast<unsigned char>(tripComment[i]))) ++i;
        std::string word;
        while (i < tripComment.size() && std::isalpha(static_cast<unsigned char>(tripComment[i])))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(tripComment[i++])));
        for (std::string_view w : evenlyWords)
            if (word == w) return true;
    }
    return false;
}

WorkoutFinding workoutWithinTenDays(const std::vector<Workout>& works, const PpDate& today) {
    for (std::size_t i = 0; i < works.size(); ++i)
        if (works[i].yards >= fourFurlongYards && within(works[i], today, shortWorkoutWindow)) return {index(i), {}};
    return {};
}

WorkoutFinding workoutFollowedByThree(const std::vector<Workout>& works, const PpDate& today) {
    for (std::size_t i = 0; i < works.size(); ++i) {
        if (works[i].yards < fourFurlongYards || !within(works[i], today, longWorkoutWindow)) continue;
        for (std::size_t j = 0; j < works.size(); ++j) {
            if (works[j].yards == threeFurlongYards && works[j].date.dayNumber > works[i].date.dayNumber &&
                works[j].date.dayNumber < today.dayNumber)
                return {index(i), index(j)};
        }
    }
    return {};
}

WorkoutFinding strongWorkout(const std::vector<Workout>& works, const PpDate& today) {
    for (std::size_t i = 0; i < works.size(); ++i) {
        const Workout& w = works[i];
        if (!within(w, today, shortWorkoutWindow)) continue;
        if (w.yards >= fiveFurlongYards || (w.yards == fourFurlongYards && w.bestOfDay)) return {index(i), {}};
    }
    return {};
}

std::string minSecFifths(Hundredths seconds) {
    // Twenty hundredths a fifth; ten more take a half up.
    constexpr Hundredths fifthsAMinute = 300;
    const Hundredths fifths = (seconds + 10) / 20;
    const Hundredths rest = fifths % fifthsAMinute;
    const Hundredths minSec = fifths / fifthsAMinute * 100 + rest / 5;
    return std::to_string(minSec) + "." + std::to_string(rest % 5);
}

std::string lengthsText(Hundredths lengths) {
    const Hundredths size = lengths < 0 ? -lengths : lengths;
    std::string text = (lengths < 0 ? "-" : "") + std::to_string(size / 100);
    const Hundredths fraction = size % 100;
    if (fraction == 0) return text;
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    return text;
}

}  // namespace zeltran::pastperf
