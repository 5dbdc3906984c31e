// The Ability Time: the race used, its conversion, allowances and rounding.
#include <array>
#include <string>
#include <string_view>

#include "explain/explain_words.hpp"
#include "explain/horse_sections.hpp"
#include "numbers/using_format.hpp"
#include "race/marks.hpp"
#include "race/records.hpp"
#include "race/working.hpp"
#include "rating/layoff.hpp"
#include "rating/performance_class.hpp"

namespace zeltran {

// ---------------------------------------------------------------- Ability Time

namespace {

std::string bandText(Decimal gained) {
    if (gained < Decimal::fromInt(1)) return "below 1";
    if (gained < Decimal::fromInt(2)) return "1 up to 2";
    if (gained < Decimal::fromInt(3)) return "2 up to 3";
    if (gained < Decimal::fromInt(5)) return "3 up to 5";
    if (gained < Decimal::parse("6.5")) return "5 up to 6.5";
    if (gained < Decimal::parse("7.5")) return "6.5 up to 7.5";
    return "7.5 or more";
}

std::string lengthsWord(std::int16_t n) { return plural(n, "length", "lengths"); }

}  // namespace

void abilityLines(Lines& out, const RaceCard& card, const HorseRow& row, const HorseWork& work) {
    const AbilityWorking& w = work.working.ability;
    const AbilityRace& race = work.ability;
    const bool routeTarget = targetKindOf(card) == TargetKind::route;
    const bool sprintRace = isSprint(race.distanceCode);
    const bool marked = row.results.abilityInBrackets;
    const std::string time = trimmed(formatUsing("##.#", row.results.abilityTime));
    const std::string shown = marked ? "[" + time + "]" : time;
    out.push_back("  Ability Time " + shown + ": " + (w.fromRecent ? "the most recent race, " : "another race, ") +
                  lengthOf(race.distanceCode));
    if (marked) {
        std::string why;
        const auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
        if (isLongLayoff(work.layoffDays)) add("a layoff over 28 days");
        if (w.otherRaceChosen) add("another race than the most recent one was chosen");
        if (w.otherKind)
            add(isSprint(work.recent.distanceCode) ? "a sprint rated for a route" : "a route rated for a sprint");
        addWrapped(out, "In brackets: " + why, 4);
    }
    const bool callAtSix = routeTarget && !sprintRace;
    const bool endAtSix = !routeTarget && !sprintRace;
    if (!w.fromRecent) {
        const auto point = [](const std::string& label, const TypedPoint& p, const Decimal& counted) {
            std::string s = label + " " + number(p.time) + ", position " + number(p.position) + ", lengths behind " +
                            number(p.lengths);
            if (counted != p.lengths) s += " (counted as " + number(counted) + ")";
            return s;
        };
        addWrapped(
            out,
            "Answers: " +
                point(callAtSix ? "time after 6 furlongs" : "time after 4 furlongs", w.typedCall, race.callLengths) +
                "; " + point(endAtSix ? "time after 6 furlongs" : "time at end of race", w.typedEnd, race.endLengths) +
                "; Track Variant " + text(race.trackVariant),
            4);
    }
    std::string callPoint = callAtSix ? "6 furlongs" : "4 furlongs";
    if (w.fromRecent) callPoint += (sprintRace || callAtSix) ? " (the second call)" : " (the first call)";
    addWrapped(out,
               "Call at " + callPoint + ": " + number(race.callTime) + " is " + seconds(w.callSeconds) + " seconds; " +
                   number(race.callLengths) + " + 0.01 rounds to " + text(w.callWholeLengths) + " " +
                   lengthsWord(w.callWholeLengths) + "; own time " + seconds(w.callSeconds) + " + 0.2 x " +
                   signedTerm(w.callWholeLengths) + " = " + seconds(w.ownCall),
               4);

    std::string end;
    if (sprintRace) {
        end = "End at the finish: " + number(race.endTime);
        const std::string table = "the " + std::string(distanceOf(race.distanceCode)->menuText) + " table";
        if (!w.tableLookedUp)
            end += ", a 6-furlong time";
        else if (w.tableValue)
            end += "; " + table + " gives " + number(*w.tableValue);
        else
            end += ", not a key of " + table + ", stands as it is";
        end += ": " + seconds(w.endSeconds) + " seconds";
    } else if (endAtSix) {
        end = "End at 6 furlongs" + std::string(w.fromRecent ? " (the second call)" : "") + ": " +
              number(race.endTime) + ", a 6-furlong time: " + seconds(w.endSeconds) + " seconds";
    } else {
        end = "End at the finish: " + number(race.endTime) + " is " + seconds(w.endTimeSeconds) + " seconds; less " +
              seconds(w.routeAllowance) + " for " + std::string(distanceOf(race.distanceCode)->menuText) + ": " +
              seconds(w.endSeconds) + ", a mile time";
    }
    addWrapped(out, end, 4);
    out.push_back("    Fraction: " + seconds(w.endSeconds) + " - " + seconds(w.callSeconds) + " = " +
                  seconds(w.fraction));
    std::string gained = "Lengths gained: " + number(race.callLengths) + " - " + number(race.endLengths) + " = " +
                         number(w.lengthsGained) + "; ";
    if (w.lengthsGained < Decimal())
        gained += "ground lost: " + number(w.lengthsGained) + " - 0.01 rounds to " + text(w.gainBand);
    else
        gained += bandText(w.lengthsGained) + " gives " + text(w.gainBand);
    gained += " " + lengthsWord(w.gainBand) + "; " + seconds(w.fraction) + " - 0.2 x " + signedTerm(w.gainBand) +
              " = " + seconds(w.adjustedFraction);
    addWrapped(out, gained, 4);

    std::string raw;
    if (routeTarget && sprintRace) {
        addWrapped(out,
                   "Own end: " + number(race.endLengths) + " + 0.01 rounds to " + text(w.endWholeLengths) + " " +
                       lengthsWord(w.endWholeLengths) + "; " + seconds(w.endSeconds) + " + 0.2 x " +
                       signedTerm(w.endWholeLengths) + " = " + seconds(w.ownEnd),
                   4);
        out.push_back("    Pace: own call time " + seconds(w.ownCall) + " gives " + seconds(w.paceAllowance));
        raw = seconds(w.ownEnd) + " + " + seconds(w.adjustedFraction) + " + " + seconds(w.paceAllowance) + " - 60";
    } else {
        raw = seconds(w.ownCall) + " + " + seconds(w.adjustedFraction) + (routeTarget ? " - 60" : "");
    }
    out.push_back("    Raw time: " + raw + " = " + seconds(w.raw));
    const bool minus = w.variantAllowance < Decimal();
    out.push_back("    Track Variant " + text(race.trackVariant) + " gives " + seconds(w.variantAllowance) + ": " +
                  seconds(w.raw) + (minus ? " - " : " + ") + seconds(minus ? -w.variantAllowance : w.variantAllowance) +
                  " = " + seconds(w.withVariant));
    addWrapped(out,
               "Rounded to seconds and fifths: " + number(w.wholeSeconds) + " and (" + seconds(w.withVariant) + " - " +
                   number(w.wholeSeconds) + ") / 2 = " + number(w.fifthsPart) +
                   (w.carried ? ", 0.45 or more, so the next second" : "") + ": " +
                   trimmed(formatUsing("##.#", row.results.abilityTime)),
               4);
}

}  // namespace zeltran
