// The Ability Time: the race used, its conversion, allowances and rounding.
#include <string>

#include "ability/ability_rules.hpp"
#include "explain/explain_words.hpp"
#include "explain/horse_sections.hpp"
#include "explain/rule_words.hpp"
#include "numbers/using_format.hpp"
#include "race/horse_work.hpp"
#include "rating/layoff.hpp"

namespace zeltran {

namespace {

std::string lengthsWord(std::int16_t n) { return plural(n, "length", "lengths"); }

// "0.2 x 2": the seconds of whole lengths.
std::string lengthSeconds(std::int16_t lengths) { return number(secondsPerLength) + " x " + signedTerm(lengths); }

// "2.5 + 0.01 rounds to 3 lengths".
std::string wholeLengthsWords(Decimal lengths, std::int16_t whole) {
    return number(lengths) + " + " + number(lengthNudge) + " rounds to " + text(whole) + " " + lengthsWord(whole);
}

// What the explanation of an Ability Time reads.
struct AbilityFigures {
    const AbilityRace& race;
    const AbilityChoice& choice;
    const AbilityTrace& trace;
    bool routeTarget;
    bool sprintRace;

    bool callAtSix() const { return routeTarget && !sprintRace; }
    bool endAtSix() const { return !routeTarget && !sprintRace; }
    std::string tableName() const { return std::string(distanceOf(race.distanceCode)->menuText); }
};

std::string bracketWords(const AbilityFigures& f, const HorseWork& work) {
    std::string why;
    const auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
    if (isLongLayoff(work.layoffDays)) add("a layoff over " + text(longestRaceShapeLayoff) + " days");
    if (f.choice.otherRaceChosen) add("another race than the most recent one was chosen");
    if (f.choice.otherKind)
        add(isSprint(work.recent.distanceCode) ? "a sprint rated for a route" : "a route rated for a sprint");
    return "In brackets: " + why;
}

std::string typedPointWords(const std::string& label, const TypedPoint& p, const Decimal& counted) {
    std::string s =
        label + " " + number(p.time) + ", position " + number(p.position) + ", lengths behind " + number(p.lengths);
    if (counted != p.lengths) s += " (counted as " + number(counted) + ")";
    return s;
}

std::string answersWords(const AbilityFigures& f) {
    return "Answers: " +
           typedPointWords(f.callAtSix() ? "time after 6 furlongs" : "time after 4 furlongs", f.choice.typedCall,
                           f.race.callLengths) +
           "; " +
           typedPointWords(f.endAtSix() ? "time after 6 furlongs" : "time at end of race", f.choice.typedEnd,
                           f.race.endLengths) +
           "; Track Variant " + text(f.race.trackVariant);
}

std::string abilityCallWords(const AbilityFigures& f) {
    const AbilityTrace& t = f.trace;
    std::string point = f.callAtSix() ? "6 furlongs" : "4 furlongs";
    if (f.choice.fromRecent) point += (f.sprintRace || f.callAtSix()) ? " (the second call)" : " (the first call)";
    return "Call at " + point + ": " + number(f.race.callTime) + " is " + seconds(t.callSeconds) + " seconds; " +
           wholeLengthsWords(f.race.callLengths, t.callWholeLengths) + "; own time " + seconds(t.callSeconds) + " + " +
           lengthSeconds(t.callWholeLengths) + " = " + seconds(t.ownCall);
}

std::string endWords(const AbilityFigures& f) {
    const AbilityTrace& t = f.trace;
    if (f.sprintRace) {
        std::string end = "End at the finish: " + number(f.race.endTime);
        const std::string table = "the " + f.tableName() + " table";
        if (!t.tableLookedUp)
            end += ", a 6-furlong time";
        else if (t.tableValue)
            end += "; " + table + " gives " + number(*t.tableValue);
        else
            end += ", not a key of " + table + ", stands as it is";
        return end + ": " + seconds(t.endSeconds) + " seconds";
    }
    if (f.endAtSix())
        return "End at 6 furlongs" + std::string(f.choice.fromRecent ? " (the second call)" : "") + ": " +
               number(f.race.endTime) + ", a 6-furlong time: " + seconds(t.endSeconds) + " seconds";
    return "End at the finish: " + number(f.race.endTime) + " is " + seconds(t.endTimeSeconds) + " seconds; less " +
           seconds(t.routeAllowance) + " for " + f.tableName() + ": " + seconds(t.endSeconds) + ", a mile time";
}

std::string gainWords(const AbilityFigures& f) {
    const AbilityTrace& t = f.trace;
    std::string gained = "Lengths gained: " + number(f.race.callLengths) + " - " + number(f.race.endLengths) + " = " +
                         number(t.lengthsGained) + "; ";
    if (t.gainBand == GainBand::groundLost)
        gained += "ground lost: " + number(t.lengthsGained) + " - " + number(lengthNudge) + " rounds to " +
                  text(t.gainCredit);
    else
        gained += gainBandWords(t.gainBand) + " gives " + text(t.gainCredit);
    return gained + " " + lengthsWord(t.gainCredit) + "; " + seconds(t.fraction) + " - " + lengthSeconds(t.gainCredit) +
           " = " + seconds(t.adjustedFraction);
}

std::string ownEndWords(const AbilityFigures& f) {
    const AbilityTrace& t = f.trace;
    return "Own end: " + wholeLengthsWords(f.race.endLengths, t.endWholeLengths) + "; " + seconds(t.endSeconds) +
           " + " + lengthSeconds(t.endWholeLengths) + " = " + seconds(t.ownEnd);
}

std::string variantWords(const AbilityFigures& f) {
    const AbilityTrace& t = f.trace;
    const bool minus = t.variantAllowance < Decimal();
    return "Track Variant " + text(f.race.trackVariant) + " gives " + seconds(t.variantAllowance) + ": " +
           seconds(t.raw) + (minus ? " - " : " + ") + seconds(minus ? -t.variantAllowance : t.variantAllowance) +
           " = " + seconds(t.withVariant);
}

std::string roundingWords(const AbilityTrace& t, float abilityTime) {
    const AbilityRounding& r = t.rounding;
    return "Rounded to seconds and fifths: " + number(r.wholeSeconds) + " and (" + seconds(t.withVariant) + " - " +
           number(r.wholeSeconds) + ") / 2 = " + number(r.fifthsPart) +
           (r.carried ? ", " + number(fifthsCarry) + " or more, so the next second" : "") + ": " +
           trimmed(formatUsing("##.#", abilityTime));
}

}  // namespace

void abilityLines(Lines& out, const RaceCard& card, const HorseRow& row, const HorseWork& work) {
    const AbilityFigures f{work.ability, work.abilityChoice, work.trace.ability,
                           targetKindOf(card) == TargetKind::route, isSprint(work.ability.distanceCode)};
    const AbilityTrace& t = f.trace;
    const bool marked = row.figures.abilityInBrackets;
    const std::string time = trimmed(formatUsing("##.#", row.figures.abilityTime));
    out.push_back("  Ability Time " + (marked ? "[" + time + "]" : time) + ": " +
                  (f.choice.fromRecent ? "the most recent race, " : "another race, ") + lengthOf(f.race.distanceCode));
    if (marked) addWrapped(out, bracketWords(f, work), 4);
    if (!f.choice.fromRecent) addWrapped(out, answersWords(f), 4);
    addWrapped(out, abilityCallWords(f), 4);
    addWrapped(out, endWords(f), 4);
    out.push_back("    Fraction: " + seconds(t.endSeconds) + " - " + seconds(t.callSeconds) + " = " +
                  seconds(t.fraction));
    addWrapped(out, gainWords(f), 4);

    const std::string less = " - " + number(mileTimeLess);
    std::string raw;
    if (f.routeTarget && f.sprintRace) {
        addWrapped(out, ownEndWords(f), 4);
        out.push_back("    Pace: own call time " + seconds(t.ownCall) + " gives " + seconds(t.paceAllowance));
        raw = seconds(t.ownEnd) + " + " + seconds(t.adjustedFraction) + " + " + seconds(t.paceAllowance) + less;
    } else {
        raw = seconds(t.ownCall) + " + " + seconds(t.adjustedFraction) + (f.routeTarget ? less : "");
    }
    out.push_back("    Raw time: " + raw + " = " + seconds(t.raw));
    out.push_back("    " + variantWords(f));
    addWrapped(out, roundingWords(t, row.figures.abilityTime), 4);
}

}  // namespace zeltran
