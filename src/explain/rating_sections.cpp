// The Performance Class Rating, Rec, the most recent race and its shape.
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

// ---------------------------------------------------------------- PCR

void performanceLines(Lines& out, const HorseRow& row, const HorseWork& work) {
    const PerformanceWorking& w = work.working.performance;
    const PerformanceAnswers& a = work.performance;
    out.push_back("  Performance Class Rating");
    if (a.racesUsed < minimumRatingRaces) {
        addWrapped(out, "Answers: " + text(a.racesUsed) + " " + plural(a.racesUsed, "race", "races"), 4);
        addWrapped(out,
                   text(a.racesUsed) + " " + plural(a.racesUsed, "race", "races") +
                       ": fewer than 3, too few to rate: ESI, FSI, AvgClass and PCR stay 0, in brackets, and "
                       "the other totals are not asked",
                   4);
        return;
    }
    addWrapped(out,
               "Answers: " + text(a.racesUsed) + " races, " + text(a.fieldHorses) + " field horses, 2nd call total " +
                   text(a.secondCallTotal) + ", finish total " + text(a.finishTotal) + ", higher class points " +
                   text(a.higherClassPoints) + ", lower class points " + text(a.lowerClassPoints),
               4);
    out.push_back("    " + text(a.racesUsed) +
                  (a.racesUsed < fullRatingRaces ? " races: 3 or 4, only advisory, in brackets"
                                                 : " races: 5 or more, no brackets"));
    out.push_back("    Net class points " + text(a.higherClassPoints) + " - " + signedTerm(a.lowerClassPoints) + " = " +
                  text(w.netClassPoints) + "; beaten divisor " + text(a.fieldHorses) + " - " + signedTerm(a.racesUsed) +
                  " = " + text(w.beatenDivisor));
    out.push_back("    ESI      (" + text(a.fieldHorses) + " - " + signedTerm(a.secondCallTotal) + ") / " +
                  signedTerm(w.beatenDivisor) + " x 100 " +
                  roundedTo(w.esiDifference * 100LL, w.beatenDivisor, row.results.esi));
    out.push_back("    FSI      (" + text(a.fieldHorses) + " - " + signedTerm(a.finishTotal) + ") / " +
                  signedTerm(w.beatenDivisor) + " x 100 " +
                  roundedTo(w.fsiDifference * 100LL, w.beatenDivisor, row.results.fsi));
    out.push_back("    AvgClass " + text(w.netClassPoints) + " / " + text(a.racesUsed) + " = " +
                  single(row.results.avgClass) + ", shown " + formatUsing("+#.#", row.results.avgClass));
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

namespace {

const char* const workoutA = "workout A (4 furlongs or longer within the past 10 days)";
const char* const workoutB = "workout B (4 furlongs or longer within the past 21 days, then one of 3 furlongs)";
const char* const workoutC = "workout C (5 furlongs, or a strong 4, within the past 10 days)";

}  // namespace

void recLines(Lines& out, const HorseRow& row, const HorseWork& work) {
    const LayoffWorking& w = work.working.layoff;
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

namespace {

std::string column(const std::string& value) {
    std::string s = value;
    if (s.size() < 8) s.insert(0, 8 - s.size(), ' ');
    return s;
}

}  // namespace

void recentLines(Lines& out, const HorseWork& work) {
    const RecentRaceWorking& w = work.working.recent;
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

}  // namespace

void shapeLines(Lines& out, const RaceCard& card, const HorseRow& row, const HorseWork& work) {
    const RaceShapeWorking& w = work.working.shape;
    const RecentRace& r = work.recent;
    const std::string comments = row.results.comments.empty() ? "no comments" : "comments " + row.results.comments;
    if (isLongLayoff(work.layoffDays)) {
        out.push_back("  Race shape: not rated after a layoff over 28 days: RL x, Str x, no comments");
        return;
    }
    out.push_back("  Race shape: RL " + std::string(markText(row.results.rl)) + ", Str " +
                  std::string(markText(row.results.str)) + ", " + comments);
    const std::string t = number(w.closeMargin);
    addWrapped(out,
               "Close margin " + t + " lengths (that race " + (isSprint(r.distanceCode) ? "a sprint" : "a route") +
                   "); distance gain " + number(Decimal::ofSingle(r.furlongs)) + " - " +
                   number(Decimal::ofSingle(card.furlongs)) + " = " + number(w.distanceGain) +
                   (w.distanceGain == Decimal::fromInt(1) || w.distanceGain == Decimal::fromInt(-1) ? " furlong"
                                                                                                    : " furlongs"),
               4);
    addWrapped(out,
               "Standings (position + lengths, at most 8 lengths before the finish): " + number(w.firstStanding) +
                   ", " + number(w.secondStanding) + ", " + number(w.stretchStanding) + ", " + number(w.finishStanding),
               4);

    const std::array<std::int16_t, 4> positions = {r.firstCall.position, r.secondCall.position, r.stretch.position,
                                                   r.finish.position};
    const std::array<Decimal, 4> standings = {w.firstStanding, w.secondStanding, w.stretchStanding, w.finishStanding};
    constexpr std::array<std::array<int, 2>, 6> points = {{{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}}};
    if (w.igPair < 0) {
        out.push_back("    ig,: no pair of calls passes");
    } else {
        const auto [pa, pb] = points[static_cast<std::size_t>(w.igPair)];
        const PairName& pair = pairNames[static_cast<std::size_t>(w.igPair)];
        const std::string gap = text(pair.gap);
        const auto at = [](const auto& values, int i) { return values[static_cast<std::size_t>(i)]; };
        if (w.igByStanding)
            addWrapped(out,
                       std::string("ig,: ") + pair.name + ": standings " + number(at(standings, pa)) + " - " + gap +
                           " >= " + number(at(standings, pb)) + " and positions " + text(at(positions, pa)) + " > " +
                           text(at(positions, pb)),
                       4);
        else
            addWrapped(out,
                       std::string("ig,: ") + pair.name + ": positions " + text(at(positions, pa)) + " - " + gap +
                           " >= " + text(at(positions, pb)),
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
            rl += "within " + t + " at the stretch call (" + l3 + ") and at the first call (" + l1 + "), the second (" +
                  l2 + ") and the finish (" + lf + ")";
            break;
        case 2:
            rl += "within " + t + " at the stretch call (" + l3 + "), but not at every call: the first (" + l1 +
                  "), the second (" + l2 + "), the finish (" + lf + ")";
            break;
        case 3: rl += far; break;
        case 4:
            rl += far + "; that race a furlong or more longer (gain " + number(w.distanceGain) + ") and within " + t +
                  " at the second call (" + l2 + ")";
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
    const std::string weakened =
        "weakened (" + how + "); more than 28 days after its previous race (F): " + yesNo(w.longGap);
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

}  // namespace zeltran
