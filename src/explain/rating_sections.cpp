// The Performance Class Rating, Rec, the most recent race and its shape.
#include <array>
#include <string>
#include <string_view>

#include "explain/explain_words.hpp"
#include "explain/horse_sections.hpp"
#include "explain/rule_words.hpp"
#include "numbers/using_format.hpp"
#include "race/horse_work.hpp"
#include "race/marks.hpp"
#include "rating/layoff.hpp"
#include "rating/performance_class.hpp"
#include "rating/race_shape_rules.hpp"

namespace zeltran {

// ---------------------------------------------------------------- PCR

void performanceLines(Lines& out, const HorseRow& row, const HorseWork& work) {
    const PerformanceTrace& w = work.trace.performance;
    const PerformanceAnswers& a = work.performance;
    out.push_back("  Performance Class Rating");
    if (a.racesUsed < minimumRatingRaces) {
        addWrapped(out, "Answers: " + text(a.racesUsed) + " " + plural(a.racesUsed, "race", "races"), 4);
        addWrapped(out,
                   text(a.racesUsed) + " " + plural(a.racesUsed, "race", "races") + ": fewer than " +
                       text(minimumRatingRaces) +
                       ", too few to rate: ESI, FSI, AvgClass and PCR stay 0, in brackets, and "
                       "the other totals are not asked",
                   4);
        return;
    }
    addWrapped(out,
               "Answers: " + text(a.racesUsed) + " races, " + text(a.fieldHorses) + " field horses, 2nd call total " +
                   text(a.secondCallTotal) + ", finish total " + text(a.finishTotal) + ", higher class points " +
                   text(a.higherClassPoints) + ", lower class points " + text(a.lowerClassPoints),
               4);
    // The advisory counts are two, said as "3 or 4".
    static_assert(fullRatingRaces == minimumRatingRaces + 2);
    out.push_back("    " + text(a.racesUsed) +
                  (a.racesUsed < fullRatingRaces ? " races: " + text(minimumRatingRaces) + " or " +
                                                       text(fullRatingRaces - 1) + ", only advisory, in brackets"
                                                 : " races: " + text(fullRatingRaces) + " or more, no brackets"));
    out.push_back("    Net class points " + text(a.higherClassPoints) + " - " + signedTerm(a.lowerClassPoints) + " = " +
                  text(w.netClassPoints) + "; beaten divisor " + text(a.fieldHorses) + " - " + signedTerm(a.racesUsed) +
                  " = " + text(w.beatenDivisor));
    out.push_back("    ESI      (" + text(a.fieldHorses) + " - " + signedTerm(a.secondCallTotal) + ") / " +
                  signedTerm(w.beatenDivisor) + " x 100 " +
                  roundedTo(w.esiDifference * 100LL, w.beatenDivisor, row.figures.esi));
    out.push_back("    FSI      (" + text(a.fieldHorses) + " - " + signedTerm(a.finishTotal) + ") / " +
                  signedTerm(w.beatenDivisor) + " x 100 " +
                  roundedTo(w.fsiDifference * 100LL, w.beatenDivisor, row.figures.fsi));
    out.push_back("    AvgClass " + text(w.netClassPoints) + " / " + text(a.racesUsed) + " = " +
                  single(row.figures.avgClass) + ", shown " + formatUsing("+#.#", row.figures.avgClass));
    const std::string factor = single(w.factor);
    addWrapped(out,
               std::string("Weights from the ") + (w.routeFactor ? "route" : "sprint") + " factor: call " + factor +
                   " / 100 = " + single(w.callWeight) + ", finish 2 / (" + single(w.callWeight) +
                   " + 1) = " + single(w.finishWeight) + ", 2nd call " + single(w.finishWeight) + " x " +
                   single(w.callWeight) + " = " + single(w.secondCallWeight),
               4);
    out.push_back("    PCR      " + text(a.fieldHorses) + " / (" + text(a.secondCallTotal) + " x " +
                  single(w.secondCallWeight) + " + (" + text(a.finishTotal) + " x " + single(w.finishWeight) + " - " +
                  signedTerm(w.netClassPoints) + ")) x 100");
    std::string rest;
    if (w.wholeDenominator)
        rest = text(a.fieldHorses) + " / " + signedTerm(*w.wholeDenominator) + " x 100 " +
               roundedTo(a.fieldHorses * 100LL, *w.wholeDenominator, row.figures.pcr);
    else
        rest = text(a.fieldHorses) + " / " + quotient(w.denominator) + " x 100 = " + quotient(w.quotient) +
               ", rounded: " + text(row.figures.pcr);
    out.push_back("             = " + rest);
}

// ---------------------------------------------------------------- Rec

namespace {

const char* const workoutA = "workout A (4 furlongs or longer within the past 10 days)";
const char* const workoutB = "workout B (4 furlongs or longer within the past 21 days, then one of 3 furlongs)";
const char* const workoutC = "workout C (5 furlongs, or a strong 4, within the past 10 days)";

}  // namespace

void recLines(Lines& out, const HorseRow& row, const HorseWork& work) {
    const LayoffTrace& w = work.trace.layoff;
    const std::string rec(markText(row.figures.rec));
    out.push_back("  Rec " + rec);
    out.push_back("    Last race " + work.lastRaceDate + ": a layoff of " + text(work.layoffDays) + " " +
                  plural(work.layoffDays, "day", "days"));
    std::string rule = layoffBandWords(w.band);
    switch (w.band) {
        case LayoffBand::upToAWeek:
        case LayoffBand::upToThreeWeeks: rule += ": " + rec; break;
        case LayoffBand::upToFourWeeks:
            rule += std::string("; ") + workoutA + ": " + yesNo(w.workoutA);
            if (w.workoutB) rule += std::string("; ") + workoutB + ": " + yesNo(w.workoutB);
            rule += ": " + rec;
            break;
        case LayoffBand::overFourWeeks: rule += std::string("; ") + workoutC + ": " + yesNo(w.workoutC) + ": " + rec;
    }
    addWrapped(out, rule, 4);
    if (w.band == LayoffBand::overFourWeeks)
        addWrapped(out,
                   "Over " + text(longestRaceShapeLayoff) +
                       " days: RL and Str x, the race shape is not rated, and the Ability Time is in brackets",
                   4);
}

// ---------------------------------------------------------------- most recent race

namespace {

std::string column(const std::string& value) {
    std::string s = value;
    if (s.size() < 8) s.insert(0, 8 - s.size(), ' ');
    return s;
}

}  // namespace

void recentLines(Lines& out, const HorseWork& work) {
    const RecentRaceTyped& w = work.recentTyped;
    const RecentRace& r = work.recent;
    out.push_back("  Most recent race: " + lengthOf(r.distanceCode) + ", Track Variant " + text(r.trackVariant));
    addWrapped(out,
               "Times typed " + number(w.firstCallTyped) + ", " + number(w.secondCallTyped) + ", " +
                   number(w.finalTyped) + ": held as " + number(r.firstCallTime) + ", " + number(r.secondCallTime) +
                   ", " + number(r.finalTime),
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

namespace {

// The figures of the most recent race the rules of its shape read.
struct ShapeFigures {
    const RecentRace& race;
    const RaceShapeTrace& trace;

    // By CallPoint.
    std::array<std::int16_t, 4> positions() const {
        return {race.firstCall.position, race.secondCall.position, race.stretch.position, race.finish.position};
    }
    std::string margin() const { return number(trace.rl.closeMargin); }
    std::string gain() const { return number(trace.rl.distanceGain); }
    std::string behind(const RaceCall& call) const { return number(call.lengths); }
    // "(1, 2, 0.5)": the lengths behind at the first call, the second and the finish.
    std::string otherCalls() const {
        return "(" + behind(race.firstCall) + ", " + behind(race.secondCall) + ", " + behind(race.finish) + ")";
    }
};

std::string closeMarginWords(const RaceCard& card, const ShapeFigures& f) {
    const Decimal gain = f.trace.rl.distanceGain;
    return "Close margin " + f.margin() + " lengths (that race " +
           (isSprint(f.race.distanceCode) ? "a sprint" : "a route") + "); distance gain " +
           number(Decimal::ofSingle(f.race.furlongs)) + " - " + number(Decimal::ofSingle(card.furlongs)) + " = " +
           f.gain() + (gain == Decimal::fromInt(1) || gain == Decimal::fromInt(-1) ? " furlong" : " furlongs");
}

std::string standingsWords(const ShapeCommentsTrace& t) {
    return "Standings (position + lengths, at most " + number(standingLengthsCap) +
           " lengths before the finish): " + number(t.standing(CallPoint::first)) + ", " +
           number(t.standing(CallPoint::second)) + ", " + number(t.standing(CallPoint::stretch)) + ", " +
           number(t.standing(CallPoint::finish));
}

std::string igWords(const ShapeFigures& f) {
    const ShapeCommentsTrace& t = f.trace.comments;
    if (!t.igPair) return "ig,: no pair of calls passes";
    return "ig,: " + igPassWords(ruleOf(*t.igPair), t, f.positions());
}

std::string sgWords(const ShapeFigures& f) {
    const ShapeCommentsTrace& t = f.trace.comments;
    const std::string less = " - " + text(sgGap) + " >= ";
    if (!t.sgTest) return "sg,: no test passes";
    switch (*t.sgTest) {
        case SgTest::places:
            return "sg,: positions " + text(f.race.stretch.position) + less + text(f.race.finish.position);
        case SgTest::lengths: return "sg,: lengths " + number(t.stretchCapped) + less + number(f.race.finish.lengths);
        case SgTest::standings: break;
    }
    return "sg,: standings " + number(t.standing(CallPoint::stretch)) + less + number(t.standing(CallPoint::finish));
}

std::string rlWords(const ShapeFigures& f) {
    const RlTrace& t = f.trace.rl;
    const RecentRace& r = f.race;
    const std::string m = f.margin();
    const std::string far =
        f.behind(r.stretch) + " behind at the stretch call, more than " + m + "; ran evenly (E): " + yesNo(t.evenly);
    // The words say "a furlong".
    static_assert(rlLongerRace == Decimal::fromInt(1));
    const std::string notLonger = "; not a furlong longer and close at the second call";
    switch (t.row) {
        case RlRow::closeEverywhere:
            return "within " + m + " at the stretch call (" + f.behind(r.stretch) + ") and at the first call (" +
                   f.behind(r.firstCall) + "), the second (" + f.behind(r.secondCall) + ") and the finish (" +
                   f.behind(r.finish) + ")";
        case RlRow::closeAtStretch:
            return "within " + m + " at the stretch call (" + f.behind(r.stretch) +
                   "), but not at every call: the first (" + f.behind(r.firstCall) + "), the second (" +
                   f.behind(r.secondCall) + "), the finish (" + f.behind(r.finish) + ")";
        case RlRow::ranEvenly: return far;
        case RlRow::longerRaceClose:
            return far + "; that race a furlong or more longer (gain " + f.gain() + ") and within " + m +
                   " at the second call (" + f.behind(r.secondCall) + ")";
        case RlRow::gainedGround: return far + notLonger + "; gained places (ig,)";
        case RlRow::droppingClassClose:
            return far + notLonger + "; no ig,; dropping in class (D): yes, and within " + m +
                   " at the first call, the second or the finish " + f.otherCalls();
        case RlRow::farBack: break;
    }
    std::string words = far + notLonger + "; no ig,; dropping in class (D): " + yesNo(t.droppingClass);
    if (t.droppingClass && *t.droppingClass)
        words += ", but more than " + m + " behind at the first call, the second and the finish " + f.otherCalls();
    return words;
}

std::string strWords(const ShapeFigures& f) {
    const StrTrace& t = f.trace.str;
    const RecentRace& r = f.race;
    const std::string lf = f.behind(r.finish);
    const std::string l2 = f.behind(r.secondCall);
    const std::string l3 = f.behind(r.stretch);
    const std::string how =
        r.stretch.position == 1
            ? "led by " + number(r.stretch.lead) + " at the stretch call, then " + lf + " behind at the finish"
            : lf + " behind at the finish, against " + l3 + " at the stretch call";
    const std::string weakened =
        "weakened (" + how + "); more than 28 days after its previous race (F): " + yesNo(t.longGap);
    const std::string gain = "; distance gain " + f.gain();
    const std::string longer = number(strRule.longerRace);
    const std::string fellBack = l2 + " + " + number(strRule.fellBackBy) + " at the second";
    switch (t.row) {
        case StrRow::wonDrawingAway:
            return "won by " + number(r.finish.lead) + " (" + number(strRule.winningMargin) +
                   " or more), not less than its stretch lead " + number(r.stretch.lead) + ", and " +
                   number(r.secondCall.lead) + " ahead at the second call (" + number(strRule.secondCallLead) +
                   " at most)";
        case StrRow::rlMinus: return "RL is -";
        case StrRow::weakenedAfterGap: return weakened;
        case StrRow::weakenedNotLonger: return weakened + gain + ", less than " + longer;
        case StrRow::weakenedFellBack:
            return weakened + gain + ", " + longer + " or more, and " + l3 + " behind at the stretch call, at least " +
                   fellBack;
        case StrRow::weakenedHeld:
            return weakened + gain + ", " + longer + " or more, but " + l3 + " behind at the stretch call, less than " +
                   fellBack;
        case StrRow::didNotWeaken: break;
    }
    return r.finish.position == 1 ? "did not weaken (won)" : "did not weaken (" + how + ")";
}

}  // namespace

void shapeLines(Lines& out, const RaceCard& card, const HorseRow& row, const HorseWork& work) {
    const std::string comments = row.figures.comments.empty() ? "no comments" : "comments " + row.figures.comments;
    if (isLongLayoff(work.layoffDays)) {
        out.push_back("  Race shape: not rated after a layoff over " + text(longestRaceShapeLayoff) +
                      " days: RL x, Str x, no comments");
        return;
    }
    const std::string rl(markText(row.figures.rl));
    const std::string str(markText(row.figures.str));
    out.push_back("  Race shape: RL " + rl + ", Str " + str + ", " + comments);
    const ShapeFigures figures{work.recent, work.trace.shape};
    addWrapped(out, closeMarginWords(card, figures), 4);
    addWrapped(out, standingsWords(work.trace.shape.comments), 4);
    addWrapped(out, igWords(figures), 4);
    out.push_back("    " + sgWords(figures));
    out.push_back(work.recent.finish.position == 1 ? "    w,: won" : "    w,: did not win");
    addWrapped(out, "RL " + rl + ": " + rlWords(figures), 4);
    addWrapped(out, "Str " + str + ": " + strWords(figures), 4);
}

}  // namespace zeltran
