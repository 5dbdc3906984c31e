#include "explain/horse_explanation.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "console/using_format.hpp"
#include "race/marks.hpp"
#include "race/records.hpp"
#include "race/settings.hpp"
#include "output/horse_line.hpp"
#include "race/working.hpp"
#include "rating/layoff.hpp"

namespace zeltran {
namespace {

std::string text(int value) { return std::to_string(value); }

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string trimmed(std::string s) {
    s = withoutTrailingBlanks(std::move(s));
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

std::string yesNo(const std::optional<bool>& answer) { return answer && *answer ? "yes" : "no"; }

std::string plural(long long n, const char* one, const char* many) { return (n == 1 || n == -1) ? one : many; }

// "5 1/2 furlongs (length 3)", or the code alone when it is off the menu.
std::string lengthOf(std::int16_t code) {
    if (const auto entry = distanceOf(code)) return std::string(entry->menuText) + " (length " + text(code) + ")";
    return "length " + text(code) + ", not on the menu";
}

std::optional<Decimal> furlongsOf(std::int16_t code) {
    if (const auto entry = distanceOf(code)) return Decimal::ofSingle(entry->furlongs);
    return std::nullopt;
}

// ---------------------------------------------------------------- PCR

void performanceLines(Lines& out, const HorseRow& row, const HorseWork& work, const PerformanceWorking& w) {
    const PerformanceAnswers& a = work.performance;
    out.push_back("  Performance Class Rating");
    if (a.racesUsed < 3) {
        addWrapped(out, "Answers: " + text(a.racesUsed) + " " + plural(a.racesUsed, "race", "races"), 4);
        addWrapped(out, text(a.racesUsed) + " " + plural(a.racesUsed, "race", "races") +
                            ": fewer than 3, too few to rate: ESI, FSI, AvgClass and PCR stay 0, in brackets, and "
                            "the other totals are not asked",
                   4);
        return;
    }
    addWrapped(out, "Answers: " + text(a.racesUsed) + " races, " + text(a.fieldHorses) + " field horses, 2nd call total " +
                        text(a.secondCallTotal) + ", finish total " + text(a.finishTotal) +
                        ", higher class points " + text(a.higherClassPoints) + ", lower class points " +
                        text(a.lowerClassPoints),
               4);
    out.push_back("    " + text(a.racesUsed) +
                  (a.racesUsed < 5 ? " races: 3 or 4, only advisory, in brackets" : " races: 5 or more, no brackets"));
    out.push_back("    Net class points " + text(a.higherClassPoints) + " - " + signedTerm(a.lowerClassPoints) + " = " +
                  text(w.netClassPoints) + "; beaten divisor " + text(a.fieldHorses) + " - " +
                  signedTerm(a.racesUsed) + " = " + text(w.beatenDivisor));
    out.push_back("    ESI      (" + text(a.fieldHorses) + " - " + signedTerm(a.secondCallTotal) + ") / " +
                  signedTerm(w.beatenDivisor) + " x 100 " + roundedTo(w.esiDifference * 100LL, w.beatenDivisor, row.results.esi));
    out.push_back("    FSI      (" + text(a.fieldHorses) + " - " + signedTerm(a.finishTotal) + ") / " +
                  signedTerm(w.beatenDivisor) + " x 100 " + roundedTo(w.fsiDifference * 100LL, w.beatenDivisor, row.results.fsi));
    out.push_back("    AvgClass " + text(w.netClassPoints) + " / " + text(a.racesUsed) + " = " + single(row.results.avgClass) +
                  ", shown " + formatUsing("+#.#", row.results.avgClass));
    const std::string factor = single(w.factor);
    addWrapped(out, std::string("Weights from the ") + (w.routeFactor ? "route" : "sprint") + " factor: call " +
                        factor + " / 100 = " + single(w.callWeight) + ", finish 2 / (" + single(w.callWeight) +
                        " + 1) = " + single(w.finishWeight) + ", 2nd call " + single(w.finishWeight) + " x " +
                        single(w.callWeight) + " = " + single(w.secondCallWeight),
               4);
    out.push_back("    PCR      " + text(a.fieldHorses) + " / (" + text(a.secondCallTotal) + " x " +
                  single(w.secondCallWeight) + " + (" + text(a.finishTotal) + " x " + single(w.finishWeight) + " - " +
                  signedTerm(w.netClassPoints) + ")) x 100");
    const double den = w.pcrDenominator;
    std::string rest;
    if (den == static_cast<double>(static_cast<long long>(den)) && den > -1e15 && den < 1e15)
        rest = text(a.fieldHorses) + " / " + signedTerm(static_cast<long long>(den)) + " x 100 " +
               roundedTo(a.fieldHorses * 100LL, static_cast<long long>(den), row.results.pcr);
    else
        rest = text(a.fieldHorses) + " / " + quotient(den) + " x 100 = " + quotient(w.pcrQuotient) +
               ", rounded: " + text(row.results.pcr);
    out.push_back("             = " + rest);
}

// ---------------------------------------------------------------- Rec

const char* const workoutA = "workout A (4 furlongs or longer within the past 10 days)";
const char* const workoutB = "workout B (4 furlongs or longer within the past 21 days, then one of 3 furlongs)";
const char* const workoutC = "workout C (5 furlongs, or a strong 4, within the past 10 days)";

void recLines(Lines& out, const HorseRow& row, const HorseWork& work, const LayoffWorking& w) {
    const std::string rec(markText(row.results.rec));
    out.push_back("  Rec " + rec);
    out.push_back("    Last race " + work.lastRaceDate + ": a layoff of " + text(work.layoffDays) + " " +
                  plural(work.layoffDays, "day", "days"));
    std::string rule;
    switch (w.band) {
        case LayoffBand::upToAWeek: rule = "1 to 7 days: " + rec; break;
        case LayoffBand::upToThreeWeeks: rule = "8 to 21 days: " + rec; break;
        case LayoffBand::upToFourWeeks:
            rule = std::string("22 to 28 days; ") + workoutA + ": " + yesNo(w.workoutA);
            if (w.workoutB) rule += std::string("; ") + workoutB + ": " + yesNo(w.workoutB);
            rule += ": " + rec;
            break;
        case LayoffBand::overFourWeeks:
            rule = std::string("29 days or more; ") + workoutC + ": " + yesNo(w.workoutC) + ": " + rec;
    }
    addWrapped(out, rule, 4);
    if (w.band == LayoffBand::overFourWeeks)
        addWrapped(out, "Over 28 days: RL and Str x, the race shape is not rated, and the Ability Time is in brackets",
                   4);
}

// ---------------------------------------------------------------- most recent race

std::string column(const std::string& value) {
    std::string s = value;
    if (s.size() < 8) s.insert(0, 8 - s.size(), ' ');
    return s;
}

void recentLines(Lines& out, const HorseWork& work, const RecentRaceWorking& w) {
    const RecentRace& r = work.recent;
    out.push_back("  Most recent race: " + lengthOf(r.distanceCode) + ", Track Variant " + text(r.trackVariant));
    addWrapped(out, "Times typed " + number(w.firstCallTyped) + ", " + number(w.secondCallTyped) + ", " +
                        number(w.finalTyped) + ": held as " + number(r.firstCallTime) + ", " +
                        number(r.secondCallTime) + ", " + number(r.finalTime),
               4);
    out.push_back("                   " + column("first") + column("second") + column("stretch") + column("finish"));
    out.push_back("    position       " + column(text(r.firstCall.position)) + column(text(r.secondCall.position)) +
                  column(text(r.stretch.position)) + column(text(r.finish.position)));
    out.push_back("    lengths behind " + column(number(r.firstCall.lengths)) + column(number(r.secondCall.lengths)) +
                  column(number(r.stretch.lengths)) + column(number(r.finish.lengths)));
    out.push_back("    lead           " + column(number(r.firstCall.lead)) + column(number(r.secondCall.lead)) +
                  column(number(r.stretch.lead)) + column(number(r.finish.lead)));
}

// ---------------------------------------------------------------- race shape

struct PairName {
    const char* name;
    int gap;
};
constexpr std::array<PairName, 6> pairNames = {{
    {"first call to second call", 3},
    {"first call to stretch call", 5},
    {"second call to stretch call", 3},
    {"first call to finish", 5},
    {"second call to finish", 5},
    {"stretch call to finish", 3},
}};

void shapeLines(Lines& out, const RaceCard& card, const HorseRow& row, const HorseWork& work,
                const RaceShapeWorking& w) {
    const RecentRace& r = work.recent;
    const std::string comments = row.results.comments.empty() ? "no comments" : "comments " + row.results.comments;
    if (isLongLayoff(work.layoffDays)) {
        out.push_back("  Race shape: not rated after a layoff over 28 days: RL x, Str x, no comments");
        return;
    }
    out.push_back("  Race shape: RL " + std::string(markText(row.results.rl)) + ", Str " + std::string(markText(row.results.str)) + ", " + comments);
    const std::string t = number(w.closeMargin);
    addWrapped(out, "Close margin " + t + " lengths (that race " + (isSprint(r.distanceCode) ? "a sprint" : "a route") +
                        "); distance gain " + number(Decimal::ofSingle(r.furlongs)) + " - " +
                        number(Decimal::ofSingle(card.furlongs)) + " = " + number(w.distanceGain) + " furlongs",
               4);
    addWrapped(out, "Standings (position + lengths, at most 8 lengths before the finish): " +
                        number(w.firstStanding) + ", " + number(w.secondStanding) + ", " +
                        number(w.stretchStanding) + ", " + number(w.finishStanding),
               4);

    const std::array<std::int16_t, 4> positions = {r.firstCall.position, r.secondCall.position, r.stretch.position,
                                                   r.finish.position};
    const std::array<Decimal, 4> standings = {w.firstStanding, w.secondStanding, w.stretchStanding,
                                              w.finishStanding};
    constexpr std::array<std::array<int, 2>, 6> points = {{{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}}};
    if (w.igPair < 0) {
        out.push_back("    ig,: no pair of calls passes");
    } else {
        const auto [pa, pb] = points[static_cast<std::size_t>(w.igPair)];
        const PairName& pair = pairNames[static_cast<std::size_t>(w.igPair)];
        const std::string gap = text(pair.gap);
        const auto at = [](const auto& values, int i) { return values[static_cast<std::size_t>(i)]; };
        if (w.igByStanding)
            addWrapped(out, std::string("ig,: ") + pair.name + ": standings " + number(at(standings, pa)) + " - " +
                                gap + " >= " + number(at(standings, pb)) + " and positions " +
                                text(at(positions, pa)) + " > " + text(at(positions, pb)),
                       4);
        else
            addWrapped(out, std::string("ig,: ") + pair.name + ": positions " + text(at(positions, pa)) + " - " +
                                gap + " >= " + text(at(positions, pb)),
                       4);
    }
    switch (w.sgTest) {
        case 0:
            out.push_back("    sg,: positions " + text(r.stretch.position) + " - 2 >= " + text(r.finish.position));
            break;
        case 1:
            out.push_back("    sg,: lengths " + number(w.stretchCapped) + " - 2 >= " + number(r.finish.lengths));
            break;
        case 2:
            out.push_back("    sg,: standings " + number(w.stretchStanding) + " - 2 >= " + number(w.finishStanding));
            break;
        default: out.push_back("    sg,: no test passes");
    }
    out.push_back(r.finish.position == 1 ? "    w,: won" : "    w,: did not win");

    // RL
    const std::string l1 = number(r.firstCall.lengths);
    const std::string l2 = number(r.secondCall.lengths);
    const std::string l3 = number(r.stretch.lengths);
    const std::string lf = number(r.finish.lengths);
    const std::string far = l3 + " behind at the stretch call, more than " + t + "; ran evenly (E): " + yesNo(w.evenly);
    const std::string notLonger = "; not a furlong longer and close at the second call";
    std::string rl = "RL " + std::string(markText(row.results.rl)) + ": ";
    switch (w.rlRow) {
        case 1:
            rl += "within " + t + " at the stretch call (" + l3 + ") and at the first call (" + l1 +
                  "), the second (" + l2 + ") and the finish (" + lf + ")";
            break;
        case 2:
            rl += "within " + t + " at the stretch call (" + l3 + "), but not at every call: the first (" + l1 +
                  "), the second (" + l2 + "), the finish (" + lf + ")";
            break;
        case 3: rl += far; break;
        case 4:
            rl += far + "; that race a furlong or more longer (gain " + number(w.distanceGain) +
                  ") and within " + t + " at the second call (" + l2 + ")";
            break;
        case 5: rl += far + notLonger + "; gained places (ig,)"; break;
        case 6:
            rl += far + notLonger + "; no ig,; dropping in class (D): yes, and within " + t +
                  " at the first call, the second or the finish (" + l1 + ", " + l2 + ", " + lf + ")";
            break;
        default:
            rl += far + notLonger + "; no ig,; dropping in class (D): " + yesNo(w.droppingClass);
            if (w.droppingClass && *w.droppingClass)
                rl += ", but more than " + t + " behind at the first call, the second and the finish (" + l1 + ", " +
                      l2 + ", " + lf + ")";
    }
    addWrapped(out, rl, 4);

    // Str
    const std::string m2 = number(r.secondCall.lead);
    const std::string m3 = number(r.stretch.lead);
    const std::string mf = number(r.finish.lead);
    std::string how;
    if (r.stretch.position == 1)
        how = "led by " + m3 + " at the stretch call, then " + lf + " behind at the finish";
    else
        how = lf + " behind at the finish, against " + l3 + " at the stretch call";
    std::string str = "Str " + std::string(markText(row.results.str)) + ": ";
    const std::string weakened = "weakened (" + how + "); more than 28 days after its previous race (F): " +
                                 yesNo(w.longGap);
    switch (w.strRow) {
        case 1:
            str += "won by " + mf + " (3 or more), not less than its stretch lead " + m3 + ", and " + m2 +
                   " ahead at the second call (2 at most)";
            break;
        case 2: str += "RL is -"; break;
        case 3: str += weakened; break;
        case 4: str += weakened + "; distance gain " + number(w.distanceGain) + ", less than 1"; break;
        case 5:
            str += weakened + "; distance gain " + number(w.distanceGain) + ", 1 or more, and " + l3 +
                   " behind at the stretch call, at least " + l2 + " + 1 at the second";
            break;
        case 6:
            str += weakened + "; distance gain " + number(w.distanceGain) + ", 1 or more, but " + l3 +
                   " behind at the stretch call, less than " + l2 + " + 1 at the second";
            break;
        default: str += r.finish.position == 1 ? "did not weaken (won)" : "did not weaken (" + how + ")";
    }
    addWrapped(out, str, 4);
}

// ---------------------------------------------------------------- Ability Time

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

void abilityLines(Lines& out, const RaceCard& card, const HorseRow& row, const HorseWork& work,
                  const AbilityWorking& w) {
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
        if (w.otherKind) add(isSprint(work.recent.distanceCode) ? "a sprint rated for a route" : "a route rated for a sprint");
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
        addWrapped(out, "Answers: " + point(callAtSix ? "time after 6 furlongs" : "time after 4 furlongs", w.typedCall,
                                            race.callLengths) +
                            "; " + point(endAtSix ? "time after 6 furlongs" : "time at end of race", w.typedEnd,
                                         race.endLengths) +
                            "; Track Variant " + text(race.trackVariant),
                   4);
    }
    std::string callPoint = callAtSix ? "6 furlongs" : "4 furlongs";
    if (w.fromRecent) callPoint += (sprintRace || callAtSix) ? " (the second call)" : " (the first call)";
    addWrapped(out, "Call at " + callPoint + ": " + number(race.callTime) + " is " + seconds(w.callSeconds) +
                        " seconds; " + number(race.callLengths) + " + 0.01 rounds to " + text(w.callWholeLengths) +
                        " " + lengthsWord(w.callWholeLengths) + "; own time " + seconds(w.callSeconds) + " + 0.2 x " +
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
        addWrapped(out, "Own end: " + number(race.endLengths) + " + 0.01 rounds to " + text(w.endWholeLengths) + " " +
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
    addWrapped(out, "Rounded to seconds and fifths: " + number(w.wholeSeconds) + " and (" + seconds(w.withVariant) +
                        " - " + number(w.wholeSeconds) + ") / 2 = " + number(w.fifthsPart) +
                        (w.carried ? ", 0.45 or more, so the next second" : "") + ": " +
                        trimmed(formatUsing("##.#", row.results.abilityTime)),
               4);
}

// ---------------------------------------------------------------- checks

void recentNotes(const HorseWork& work, const RecentRaceWorking& w, Notes& notes) {
    const RecentRace& r = work.recent;
    const bool sprint = isSprint(r.distanceCode);
    const std::optional<Decimal> firstAt = Decimal::fromInt(sprint ? 2 : 4);
    const std::optional<Decimal> secondAt = Decimal::fromInt(sprint ? 4 : 6);
    const std::string finalDistance = distanceOf(r.distanceCode) ? std::string(distanceOf(r.distanceCode)->menuText) : "";
    const std::vector<TypedTime> times = {
        {"Time at first call (minsec.fifths)", w.firstCallTyped, firstAt, sprint ? "2 furlongs" : "4 furlongs"},
        {"Time at second call (minsec.fifths)", w.secondCallTyped, secondAt, sprint ? "4 furlongs" : "6 furlongs"},
        {"Time at end of race (minsec.fifths)", w.finalTyped, furlongsOf(r.distanceCode), finalDistance},
    };
    for (const TypedTime& t : times) checkTime(t, notes);
    checkTimeOrder(times, notes);
    const auto typedLengths = [](std::int16_t position, Decimal lengths, Decimal lead) {
        return position == 1 ? lead : lengths;
    };
    const std::array<TypedCall, 4> calls = {{
        {"Position at first call", Decimal::fromInt(r.firstCall.position), "Lengths behind at first call",
         typedLengths(r.firstCall.position, r.firstCall.lengths, r.firstCall.lead)},
        {"Position at second call", Decimal::fromInt(r.secondCall.position), "Lengths behind at second call",
         typedLengths(r.secondCall.position, r.secondCall.lengths, r.secondCall.lead)},
        {"Position at stretch call", Decimal::fromInt(r.stretch.position), "Lengths behind at stretch call",
         typedLengths(r.stretch.position, r.stretch.lengths, r.stretch.lead)},
        {"Position at finish", Decimal::fromInt(r.finish.position), "Lengths behind at finish",
         typedLengths(r.finish.position, r.finish.lengths, r.finish.lead)},
    }};
    for (const TypedCall& c : calls) checkCall(c, false, notes);
}

void abilityNotes(const RaceCard& card, const HorseWork& work, const AbilityWorking& w, Notes& notes) {
    const AbilityRace& race = work.ability;
    const bool routeTarget = targetKindOf(card) == TargetKind::route;
    const bool sprintRace = isSprint(race.distanceCode);
    const bool callAtSix = routeTarget && !sprintRace;
    const bool endAtSix = !routeTarget && !sprintRace;
    if (!w.fromRecent) {
        const std::string endDistance =
            endAtSix ? "6 furlongs"
                     : (distanceOf(race.distanceCode) ? std::string(distanceOf(race.distanceCode)->menuText) : "");
        const std::vector<TypedTime> times = {
            {callAtSix ? "Time after 6 furlongs (in minsec.fifths)" : "Time after 4 furlongs (in minsec.fifths)",
             w.typedCall.time, Decimal::fromInt(callAtSix ? 6 : 4), callAtSix ? "6 furlongs" : "4 furlongs"},
            {endAtSix ? "Time after 6 furlongs (in minsec.fifths)" : "Time at end of race (in minsec.fifths)",
             w.typedEnd.time, endAtSix ? std::optional<Decimal>(Decimal::fromInt(6)) : furlongsOf(race.distanceCode),
             endDistance},
        };
        for (const TypedTime& t : times) checkTime(t, notes);
        checkTimeOrder(times, notes);
        checkCall({callAtSix ? "Position after 6 furlongs" : "Position after 4 furlongs", w.typedCall.position,
                   callAtSix ? "Lengths behind after 6 furlongs" : "Lengths behind after 4 furlongs",
                   w.typedCall.lengths},
                  true, notes);
        checkCall({endAtSix ? "Position after 6 furlongs" : "Position at end of race", w.typedEnd.position,
                   endAtSix ? "Lengths behind after 6 furlongs" : "Lengths behind at end of race", w.typedEnd.lengths},
                  true, notes);
    }
    if (const auto furlongs = furlongsOf(race.distanceCode))
        checkAbilityRaceLength(distanceOf(race.distanceCode)->menuText, *furlongs,
                               Decimal::fromInt(routeTarget ? 8 : 6), notes);
}

}  // namespace

Notes horseNotes(const RaceCard& card, const HorseWork& work) {
    const HorseWorking& working = work.working;
    Notes notes;
    const PerformanceAnswers& a = work.performance;
    if (a.racesUsed >= 3) checkPositionTotals(a.fieldHorses, a.secondCallTotal, a.finishTotal, notes);
    checkLayoff(work.lastRaceDate, work.layoffDays, notes);
    recentNotes(work, working.recent, notes);
    abilityNotes(card, work, working.ability, notes);
    return notes;
}

Lines explainHorse(const RaceCard& card, int number, const HorseRow& row, const HorseWork& work,
                   const Notes& notes) {
    const HorseWorking& working = work.working;
    Lines out;
    out.push_back("");
    out.push_back(std::string(explainWidth, '-'));
    out.push_back("Horse " + text(number) + ": " + row.name);
    out.push_back(withoutTrailingBlanks("  " + horseLine(row, 1)));
    out.push_back("");
    performanceLines(out, row, work, working.performance);
    out.push_back("");
    recLines(out, row, work, working.layoff);
    out.push_back("");
    recentLines(out, work, working.recent);
    out.push_back("");
    shapeLines(out, card, row, work, working.shape);
    out.push_back("");
    abilityLines(out, card, row, work, working.ability);
    if (!notes.empty()) {
        out.push_back("");
        out.push_back("  Notes on what was typed");
        for (const std::string& note : notes) addWrapped(out, note, 4);
    }
    return out;
}

Lines explainRaceHeading(const RaceCard& card, const Settings& settings) {
    Lines out;
    out.push_back("");
    out.push_back(std::string(explainWidth, '='));
    const bool route = targetKindOf(card) == TargetKind::route;
    addWrapped(out, "Race " + text(card.raceNumber) + ": " + lengthOf(card.distanceCode) +
                        (route ? ", a route; Ability Times for the mile, less 60 seconds"
                               : ", a sprint; Ability Times for 6 furlongs"),
               0);
    std::string shownFor;
    if (settings.displayPause < 0)
        shownFor = "were not shown";
    else if (settings.displayPause == 0)
        shownFor = "were shown until a key was pressed";
    else
        shownFor = "were shown for " + text(settings.displayPause) + " " +
                   plural(settings.displayPause, "second", "seconds");
    addWrapped(out, "Settings: sprint factor " + single(settings.sprintFactor) + ", route factor " +
                        single(settings.routeFactor) + ", pause " + single(settings.pauseValue) +
                        ": the PCR and the Ability Time " + shownFor,
               2);
    return out;
}

}  // namespace zeltran
