#include "rating/race_shape.hpp"

#include <array>
#include <cstdint>

#include "numbers/decimal.hpp"
#include "numbers/values.hpp"
#include "race/distances.hpp"
#include "race/recent_race.hpp"
#include "race/working.hpp"

namespace zeltran {
namespace {

constexpr Decimal one = Decimal::fromInt(1);
constexpr Decimal two = Decimal::fromInt(2);
constexpr Decimal three = Decimal::fromInt(3);

Decimal closeMargin(const RecentRace& recent) { return Decimal::fromInt(isSprint(recent.distanceCode) ? 3 : 5); }

Decimal distanceGain(const RecentRace& recent, float cardFurlongs) {
    return Decimal::ofSingle(recent.furlongs) - Decimal::ofSingle(cardFurlongs);
}

// A point of call: position and the lengths that count for the standing.
struct Call {
    std::int16_t position;
    Decimal lengths;
    Decimal standing() const { return Decimal::fromInt(position) + lengths; }
};

// Far back at an early call counts as 8 lengths; at the finish the full margin counts.
Decimal capped(Decimal lengths) {
    constexpr Decimal limit = Decimal::fromInt(8);
    return lengths > limit ? limit : lengths;
}

enum class Gain { none, standing, positions };

Gain gainedGround(const Call& a, const Call& b, int gap) {
    if (a.standing() - Decimal::fromInt(gap) >= b.standing() && a.position > b.position) return Gain::standing;
    return wrap16(a.position - gap) >= b.position ? Gain::positions : Gain::none;
}

// The working of the step, or a scratch one that nobody reads.
RaceShapeWorking& workingOr(RaceShapeWorking* working, RaceShapeWorking& scratch) {
    return working ? *working : scratch;
}

}  // namespace

std::string RaceShapeComments::text() const { return igPart + sgPart + wPart; }

RaceShapeComments raceShapeComments(const RecentRace& r, RaceShapeWorking* working) {
    RaceShapeWorking scratch;
    RaceShapeWorking& w = workingOr(working, scratch);
    const Call first{r.firstCall.position, capped(r.firstCall.lengths)};
    const Call second{r.secondCall.position, capped(r.secondCall.lengths)};
    const Call stretch{r.stretch.position, capped(r.stretch.lengths)};
    const Call finish{r.finish.position, r.finish.lengths};

    struct Pair {
        const Call& a;
        const Call& b;
        int gap;  // adjacent calls 3, a call skipped 5
    };
    const std::array<Pair, 6> pairs{{
        {first, second, 3},
        {first, stretch, 5},
        {second, stretch, 3},
        {first, finish, 5},
        {second, finish, 5},
        {stretch, finish, 3},
    }};

    w.firstStanding = first.standing();
    w.secondStanding = second.standing();
    w.stretchStanding = stretch.standing();
    w.finishStanding = finish.standing();
    w.stretchCapped = stretch.lengths;
    w.igPair = -1;
    RaceShapeComments comments;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Gain gain = gainedGround(pairs[i].a, pairs[i].b, pairs[i].gap);
        if (gain == Gain::none) continue;
        comments.igPart = "ig,";
        if (w.igPair < 0) {
            w.igPair = static_cast<int>(i);
            w.igByStanding = gain == Gain::standing;
        }
    }
    w.sgTest = wrap16(stretch.position - 2) >= finish.position ? 0
               : stretch.lengths - two >= finish.lengths      ? 1
               : stretch.standing() - two >= finish.standing() ? 2
                                                               : -1;
    if (w.sgTest >= 0) comments.sgPart = "sg,";
    if (finish.position == 1) comments.wPart = "w,";
    return comments;
}

ShapeMark raceShapeRL(const RecentRace& r, float cardFurlongs, const RaceShapeComments& comments,
                      const AskRaceShape& ask, RaceShapeWorking* working) {
    RaceShapeWorking scratch;
    RaceShapeWorking& w = workingOr(working, scratch);
    const Decimal t = closeMargin(r);
    w.closeMargin = t;
    w.distanceGain = distanceGain(r, cardFurlongs);
    const auto row = [&w](int number, ShapeMark mark) {
        w.rlRow = number;
        return mark;
    };
    const bool firstClose = r.firstCall.lengths <= t;
    const bool secondClose = r.secondCall.lengths <= t;
    const bool finishClose = r.finish.lengths <= t;
    if (r.stretch.lengths <= t)
        return firstClose && secondClose && finishClose ? row(1, ShapeMark::plus) : row(2, ShapeMark::neutral);
    w.evenly = ask(RaceShapeQuestion::E);
    if (*w.evenly) return row(3, ShapeMark::neutral);
    if (w.distanceGain >= one && secondClose) return row(4, ShapeMark::neutral);
    if (!comments.igPart.empty()) return row(5, ShapeMark::neutral);
    w.droppingClass = ask(RaceShapeQuestion::D);
    if (*w.droppingClass && (firstClose || secondClose || finishClose)) return row(6, ShapeMark::neutral);
    return row(7, ShapeMark::minus);
}

ShapeMark raceShapeStr(const RecentRace& r, float cardFurlongs, ShapeMark rl, const AskRaceShape& ask,
                       RaceShapeWorking* working) {
    RaceShapeWorking scratch;
    RaceShapeWorking& w = workingOr(working, scratch);
    const auto row = [&w](int number, ShapeMark mark) {
        w.strRow = number;
        return mark;
    };
    if (r.finish.position == 1 && r.finish.lead >= three && r.finish.lead >= r.stretch.lead &&
        r.secondCall.lead <= two)
        return row(1, ShapeMark::plus);
    if (rl == ShapeMark::minus) return row(2, ShapeMark::neutral);
    w.weakened = r.finish.position > 1 &&
                 ((r.stretch.position == 1 && r.finish.lengths + r.stretch.lead > one) ||
                  (r.stretch.position > 1 && r.finish.lengths >= r.stretch.lengths + one));
    if (!w.weakened) return row(7, ShapeMark::neutral);
    w.longGap = ask(RaceShapeQuestion::F);
    if (*w.longGap) return row(3, ShapeMark::neutral);
    if (distanceGain(r, cardFurlongs) < one) return row(4, ShapeMark::minus);
    return r.stretch.lengths >= r.secondCall.lengths + one ? row(5, ShapeMark::minus) : row(6, ShapeMark::neutral);
}

RaceShapeMarks raceShapeMarks(const RecentRace& recent, float cardFurlongs, const AskRaceShape& ask,
                              RaceShapeWorking* working) {
    const RaceShapeComments comments = raceShapeComments(recent, working);
    const ShapeMark rl = raceShapeRL(recent, cardFurlongs, comments, ask, working);
    const ShapeMark str = raceShapeStr(recent, cardFurlongs, rl, ask, working);
    return {comments.text(), rl, str};
}

}  // namespace zeltran
