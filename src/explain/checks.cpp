#include "explain/checks.hpp"

#include "race/race_time.hpp"

namespace zeltran {
namespace {

constexpr Decimal::Units tenthUnits = Decimal::one / 10;

std::string quoted(std::string_view question) { return "\"" + std::string(question) + "\""; }

std::string typedAs(std::string_view question, Decimal typed) {
    return quoted(question) + " was typed " + typed.toString();
}

std::string wholeText(int n) { return std::to_string(n); }

// More than one digit after the point, as typed ("22.20") or in the value
// ("22.45"). An answer with an exponent is judged by its value alone.
bool hundredthsTyped(const TypedTime& time) {
    const Decimal::Units units = time.typed.units() < 0 ? -time.typed.units() : time.typed.units();
    if (units % tenthUnits != 0) return true;
    if (time.text.find_first_of("eE") != std::string_view::npos) return false;
    const std::size_t point = time.text.find('.');
    return point != std::string_view::npos && time.text.size() - point - 1 >= 2;
}

// The time as the order compares it: "121.4 (held as 81.4)" once the
// minutes come off.
std::string heldText(Decimal typed) {
    const SecFifths held = toSecFifths(typed);
    if (held == typed) return typed.toString();
    return typed.toString() + " (held as " + held.toString() + ")";
}

}  // namespace

void checkTime(const TypedTime& time, Notes& notes) {
    const Decimal::Units units = time.typed.units() < 0 ? -time.typed.units() : time.typed.units();
    if (hundredthsTyped(time)) {
        const std::string typed = time.text.empty() ? time.typed.toString() : std::string(time.text);
        notes.push_back(quoted(time.question) + " was typed " + typed +
                        ": more than one digit after the point looks like hundredths of a second; the digit "
                        "after the point counts fifths, 0 to 4.");
    } else {
        const int fifths = static_cast<int>((units / tenthUnits) % 10);
        if (fifths >= 5)
            notes.push_back(typedAs(time.question, time.typed) +
                            ": the digit after the point counts fifths of a "
                            "second, 0 to 4, and " +
                            wholeText(fifths) + " fifths are more than a second.");
    }
    if (!time.furlongs || *time.furlongs <= Decimal()) return;
    // Whole seconds only fit 16 bits; a time beyond that is far outside anyway.
    const SecFifths held = toSecFifths(time.typed);
    if (held.floorWhole() < 0 || held.floorWhole() > 30000) {
        notes.push_back(typedAs(time.question, time.typed) + ": no race is run in that time.");
        return;
    }
    const Decimal seconds = secFifthsToSeconds(held);
    const Decimal tenthsAtPace = seconds * 10;
    const std::string said = typedAs(time.question, time.typed) + ": " + seconds.toString() + " seconds for " +
                             std::string(time.distance) + " is ";
    if (tenthsAtPace < *time.furlongs * fastestTenthsPerFurlong)
        notes.push_back(said + "faster than " + wholeText(fastestTenthsPerFurlong / 10) +
                        " seconds a furlong, far faster than horses run.");
    else if (tenthsAtPace > *time.furlongs * slowestTenthsPerFurlong)
        notes.push_back(said + "slower than " + wholeText(slowestTenthsPerFurlong / 10) +
                        " seconds a furlong, far slower than horses run.");
}

void checkTimeOrder(const std::vector<TypedTime>& times, Notes& notes) {
    for (std::size_t i = 1; i < times.size(); ++i) {
        const TypedTime& before = times[i - 1];
        const TypedTime& after = times[i];
        if (toSecFifths(after.typed) <= toSecFifths(before.typed))
            notes.push_back(quoted(after.question) + " was typed " + heldText(after.typed) + ", no later than " +
                            quoted(before.question) + ", typed " + heldText(before.typed) +
                            ": the times of a race grow from one point to the next.");
    }
}

void checkCall(const TypedCall& call, bool leaderLengthsDropped, Notes& notes) {
    if (call.position < Decimal::fromInt(1))
        notes.push_back(typedAs(call.positionQuestion, call.position) + ": a position is 1 or more.");
    else if (call.position > Decimal::fromInt(largestField))
        notes.push_back(typedAs(call.positionQuestion, call.position) + ": more than the " + wholeText(largestField) +
                        " horses of the largest fields.");
    if (call.lengths < Decimal())
        notes.push_back(typedAs(call.lengthsQuestion, call.lengths) + ": lengths cannot be negative.");
    else if (call.finish && call.lengths > Decimal::fromInt(mostLengthsBehindAtFinish))
        notes.push_back(typedAs(call.lengthsQuestion, call.lengths) + ": more than " +
                        wholeText(mostLengthsBehindAtFinish) +
                        " lengths, farther back than even a tailed-off horse finishes.");
    else if (!call.finish && call.lengths > Decimal::fromInt(mostLengthsBehind))
        notes.push_back(typedAs(call.lengthsQuestion, call.lengths) + ": more than " + wholeText(mostLengthsBehind) +
                        " lengths, farther back than horses run at a call.");
    else if (leaderLengthsDropped && call.position == Decimal::fromInt(1) && call.lengths != Decimal())
        notes.push_back(typedAs(call.lengthsQuestion, call.lengths) + " with " + quoted(call.positionQuestion) +
                        " 1: a leader is no lengths behind, so " + call.lengths.toString() +
                        " looks like its lead over the second horse; it counted as 0.");
}

void checkPositionTotals(std::int16_t fieldHorses, std::int16_t secondCallTotal, std::int16_t finishTotal,
                         Notes& notes) {
    const auto check = [&](std::string_view which, std::int16_t total) {
        if (total > fieldHorses)
            notes.push_back("The total of all the " + std::string(which) + " positions was typed " + wholeText(total) +
                            ", more than the " + wholeText(fieldHorses) +
                            " horses in the fields of those races: no position is larger than its field.");
    };
    check("2nd call", secondCallTotal);
    check("finish", finishTotal);
}

void checkLayoff(std::string_view lastRaceDate, std::int16_t layoffDays, Notes& notes) {
    if (layoffDays > longestLikelyLayoff)
        notes.push_back("The last race date was typed " + std::string(lastRaceDate) + ": a layoff of " +
                        wholeText(layoffDays) + " days is over a year; is the year right?");
}

void checkAbilityRaceLength(std::string_view raceLength, Decimal furlongs, Decimal targetFurlongs, Notes& notes) {
    const Decimal far = Decimal::fromInt(farFromTargetFurlongs);
    const std::string target = targetFurlongs == Decimal::fromInt(8) ? "the mile of a route's Ability Time"
                                                                     : "the 6 furlongs of a sprint's Ability Time";
    const std::string race = "The Ability Time race, " + std::string(raceLength) + ", is ";
    if (furlongs <= targetFurlongs - far)
        notes.push_back(race + wholeText(farFromTargetFurlongs) + " furlongs or more shorter than " + target +
                        ": its time says less the farther it is carried.");
    else if (furlongs >= targetFurlongs + far)
        notes.push_back(race + wholeText(farFromTargetFurlongs) + " furlongs or more longer than " + target +
                        ": its time says less the farther it is carried.");
}

}  // namespace zeltran
