#include "pastperf/pp_reasons.hpp"

#include <cstdlib>
#include <string>

#include "race/ability_race.hpp"
#include "race/distances.hpp"

namespace zeltran::pastperf {
namespace {

std::string dollars(std::int64_t amount) {
    std::string digits = std::to_string(amount);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return "$" + digits;
}

std::string back(int race) { return "race " + std::to_string(race + 1) + " back"; }

// As the file gives it: 45.30 seconds.
std::string seconds(Hundredths time) {
    const std::string cents = std::to_string(time % 100);
    return std::to_string(time / 100) + "." + (cents.size() < 2 ? "0" : "") + cents + " seconds";
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
    return text;
}

std::string menuLength(std::int16_t code) {
    const std::optional<DistanceEntry> entry = distanceOf(code);
    return entry ? std::string(entry->menuText) : "length " + std::to_string(code);
}

// "a, b and c"
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string sum(const std::vector<PcrRaceUsed>& races, int PcrRaceUsed::*value) {
    std::string text;
    for (const PcrRaceUsed& r : races) text += (text.empty() ? "" : " + ") + std::to_string(r.*value);
    return text;
}

std::string work(const Workout& w, const PpDate& today) {
    return "a work of " + std::to_string(w.yards) + " yards on " + w.date.typed() + ", " +
           std::to_string(today.dayNumber - w.date.dayNumber) + " days before";
}

std::string refusal(AbilityRefusal why, std::int16_t code, std::optional<int> variant) {
    switch (why) {
        case AbilityRefusal::none: break;
        case AbilityRefusal::tooShort: return menuLength(code) + " is too short";
        case AbilityRefusal::tooLong: return menuLength(code) + " is too long";
        case AbilityRefusal::tooLongForSprint: return menuLength(code) + " is too long for a sprint";
        case AbilityRefusal::variant:
            return variant ? "its Track Variant " + std::to_string(*variant) + " is not " +
                                 std::to_string(lowestUsableVariant) + " to " + std::to_string(highestUsableVariant)
                           : "it has no Track Variant";
    }
    return {};
}

class Reasons {
public:
    Reasons(const Entry& e, const PpDate& today, bool sprintToday, int pcrRaces, const HorseRules& rules)
        : e_(e), today_(today), sprintToday_(sprintToday), pcrRaces_(pcrRaces), rules_(rules) {}

    std::vector<Answer> all() {
        totals();
        workouts();
        recent();
        shape();
        ability();
        return std::move(out_);
    }

private:
    void why(JournalKey key, std::string words) { out_.push_back({key, std::move(words)}); }

    void totals() {
        const std::vector<PcrRaceUsed>& used = rules_.pcrRaces;
        if (used.empty()) {
            why(JournalKey::racesUsed, "no past race has entrants, a second-call position and a finish position");
            return;
        }
        std::vector<std::string> races;
        for (const PcrRaceUsed& r : used) races.push_back(std::to_string(r.race + 1));
        why(JournalKey::racesUsed,
            "the most recent races with entrants, a second-call position and a finish "
            "position, at most " +
                std::to_string(pcrRaces_) + ": " + (races.size() == 1 ? "race " : "races ") + listed(races) + " back");
        why(JournalKey::fieldHorses, "entrants " + sum(used, &PcrRaceUsed::entrants));
        why(JournalKey::secondCallTotal, "second-call positions " + sum(used, &PcrRaceUsed::secondCall));
        why(JournalKey::finishTotal, "finish positions " + sum(used, &PcrRaceUsed::finish));
        if (!rules_.todayPurse || *rules_.todayPurse <= 0) {
            why(JournalKey::higherClassPoints, "today's purse is not in the file: no class points");
            why(JournalKey::lowerClassPoints, "today's purse is not in the file: no class points");
            return;
        }
        const std::int64_t today = *rules_.todayPurse;
        const std::string against = " against today's " + dollars(today);
        std::vector<std::string> higher, lower;
        for (const PcrRaceUsed& r : used) {
            if (r.band == ClassBand::higher)
                higher.push_back("higher class: " + back(r.race) + ", purse " + dollars(*r.purse) + against);
            if (r.band == ClassBand::lower)
                lower.push_back("lower class: " + back(r.race) + ", purse " + dollars(*r.purse) + against);
        }
        // The purses that make a band: 1.2 times today's or more, or at most today's / 1.2.
        const std::int64_t least = (today * classRatio.numerator + classRatio.denominator - 1) / classRatio.denominator;
        const std::int64_t most = today * classRatio.denominator / classRatio.numerator;
        why(JournalKey::higherClassPoints, higher.empty()
                                               ? "no race used of a higher class: a purse of " + dollars(least) +
                                                     " or more, 1.2 times today's " + dollars(today)
                                               : joined(higher));
        why(JournalKey::lowerClassPoints, lower.empty() ? "no race used of a lower class: a purse of " + dollars(most) +
                                                              " or less, whose 1.2 times is at most "
                                                              "today's " +
                                                              dollars(today)
                                                        : joined(lower));
    }

    void workouts() {
        const auto& works = e_.workouts;
        const auto at = [&](const std::optional<int>& i) { return works[static_cast<std::size_t>(*i)]; };
        why(JournalKey::workout10Days, rules_.tenDays.work
                                           ? work(at(rules_.tenDays.work), today_)
                                           : "no work of " + std::to_string(fourFurlongYards) + " yards or more 1 to " +
                                                 std::to_string(shortWorkoutWindow) + " days before");
        const WorkoutFinding& b = rules_.followedByThree;
        why(JournalKey::workout21Days, b.work ? work(at(b.work), today_) + ", then " + work(at(b.laterWork), today_)
                                              : "no work of " + std::to_string(fourFurlongYards) +
                                                    " yards or more 1 to " + std::to_string(longWorkoutWindow) +
                                                    " days before followed by one of " +
                                                    std::to_string(threeFurlongYards) + " yards");
        const std::optional<int>& c = rules_.strong.work;
        why(JournalKey::strongWorkout,
            c ? work(at(c), today_) + (at(c).yards < fiveFurlongYards ? ", the best of its day" : "")
              : "no work of " + std::to_string(fiveFurlongYards) + " yards or more, nor of " +
                    std::to_string(fourFurlongYards) + " yards the best of its day, 1 to " +
                    std::to_string(shortWorkoutWindow) + " days before");
    }

    void recent() {
        const PastRace& r = e_.past[0];
        const std::int16_t code = rules_.recentCode;
        const int yards = rules_.recentYards;
        std::string length = std::to_string(yards) + " yards";
        if (menuCodeOf(yards) != code) {
            const std::size_t i = static_cast<std::size_t>(code - 1);
            const int gap = std::abs(menuYards[i] - yards);
            const bool tie = i + 1 < menuYards.size() && std::abs(menuYards[i + 1] - yards) == gap;
            length += ": nearest " + menuLength(code) + " (" + std::to_string(menuYards[i]) + ")" +
                      (tie ? ", as near as " + menuLength(static_cast<std::int16_t>(code + 1)) + ", the shorter" : "");
        } else {
            length += ", " + menuLength(code);
        }
        why(JournalKey::recentLength, length);
        const bool sprintCalls = isSprint(code);
        const auto fifth = [](const char* what, Hundredths time) {
            return std::string(what) + ", " + seconds(time) + ", to the nearest fifth";
        };
        why(JournalKey::firstCallTime, sprintCalls ? fifth("the 2-furlong fraction", *r.twoFurlongs)
                                                   : fifth("the 4-furlong fraction", *r.fourFurlongs));
        why(JournalKey::secondCallTime, sprintCalls ? fifth("the 4-furlong fraction", *r.fourFurlongs)
                                                    : fifth("the 6-furlong fraction", *r.sixFurlongs));
        why(JournalKey::finalTime, fifth("the final time", *r.finalTime));
        const JournalKey lengths[callCount] = {JournalKey::firstCallLengths, JournalKey::secondCallLengths,
                                               JournalKey::stretchLengths, JournalKey::finishLengths};
        for (int c = 0; c < callCount; ++c)
            if (!r.calls[static_cast<std::size_t>(c)].lengths) why(lengths[c], "no lengths in the file: 0");
    }

    void shape() {
        const PastRace& r = e_.past[0];
        why(JournalKey::ranEvenly,
            rules_.evenly ? "the trip comment \"" + r.tripComment +
                                "\" has the word \"even\" "
                                "or \"evenly\""
                          : "the trip comment \"" + r.tripComment + "\" has neither \"even\" nor \"evenly\"");
        if (rules_.todayPurse && *rules_.todayPurse > 0 && rules_.recentPurse && *rules_.recentPurse > 0) {
            const std::int64_t today = *rules_.todayPurse;
            const std::string times = "today's purse " + dollars(today) + " times 1.2 is " +
                                      dollars(today * classRatio.numerator / classRatio.denominator);
            why(JournalKey::droppingInClass, times + (rules_.dropping ? ", at most" : ", more than") +
                                                 " the recent race's " + dollars(*rules_.recentPurse));
        } else {
            why(JournalKey::droppingInClass, "a purse is not in the file");
        }
        why(JournalKey::after28Days, rules_.daysSincePrevious
                                         ? std::to_string(*rules_.daysSincePrevious) + " days from the race before it" +
                                               (*rules_.daysSincePrevious > daysBeforePreviousRace
                                                    ? ", more than " + std::to_string(daysBeforePreviousRace)
                                                    : "")
                                         : "no days from a race before it in the file");
    }

    void ability() {
        const PastRace& recent = e_.past[0];
        if (rules_.recentRefusal == AbilityRefusal::none) {
            why(JournalKey::otherRace, "the most recent race can serve: " + menuLength(rules_.recentCode) +
                                           ", Track Variant " + std::to_string(*recent.trackVariant));
            return;
        }
        const PastRace& r = e_.past[static_cast<std::size_t>(rules_.abilityRace)];
        why(JournalKey::otherRace, "the most recent race cannot serve (" +
                                       refusal(rules_.recentRefusal, rules_.recentCode, recent.trackVariant) +
                                       "): " + back(rules_.abilityRace) + ", " + menuLength(rules_.abilityCode) +
                                       ", Track Variant " + std::to_string(*r.trackVariant) + ", can");
        const bool sprintRace = isSprint(rules_.abilityCode);
        const bool sixAtCall = !sprintToday_ && !sprintRace;
        why(JournalKey::otherCallTime, sixAtCall ? "its 6-furlong fraction, " + seconds(*r.sixFurlongs)
                                                 : "its 4-furlong fraction, " + seconds(*r.fourFurlongs));
        why(JournalKey::otherEndTime, sprintToday_ && !sprintRace ? "its 6-furlong fraction, " + seconds(*r.sixFurlongs)
                                                                  : "its final time, " + seconds(*r.finalTime));
    }

    const Entry& e_;
    const PpDate& today_;
    bool sprintToday_;
    int pcrRaces_;
    const HorseRules& rules_;
    std::vector<Answer> out_;
};

}  // namespace

std::vector<Answer> reasonsOf(const Entry& entry, const PpDate& today, bool sprintToday, int pcrRaces,
                              const HorseRules& rules) {
    return Reasons(entry, today, sprintToday, pcrRaces, rules).all();
}

}  // namespace zeltran::pastperf
