#include "rating/race_shape.hpp"

#include <array>
#include <cstdint>

#include "console/decimal.hpp"
#include "console/values.hpp"
#include "race/recent_race.hpp"

namespace zeltran {
namespace {

constexpr Decimal one = Decimal::fromInt(1);
constexpr Decimal two = Decimal::fromInt(2);
constexpr Decimal three = Decimal::fromInt(3);

Decimal closeMargin(const RecentRace& recent) { return Decimal::fromInt(recent.distanceCode <= 6 ? 3 : 5); }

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

bool gainedGround(const Call& a, const Call& b, int gap) {
    return (a.standing() - Decimal::fromInt(gap) >= b.standing() && a.position > b.position) ||
           wrap16(a.position - gap) >= b.position;
}

}  // namespace

std::string RaceShapeComments::text() const { return igPart + sgPart + wPart; }

RaceShapeComments raceShapeComments(const RecentRace& r) {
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

    RaceShapeComments comments;
    for (const Pair& pair : pairs)
        if (gainedGround(pair.a, pair.b, pair.gap)) comments.igPart = "ig,";
    if (wrap16(stretch.position - 2) >= finish.position || stretch.lengths - two >= finish.lengths ||
        stretch.standing() - two >= finish.standing())
        comments.sgPart = "sg,";
    if (finish.position == 1) comments.wPart = "w,";
    return comments;
}

ShapeMark raceShapeRL(const RecentRace& r, float cardFurlongs, const RaceShapeComments& comments,
                      const AskRaceShape& ask) {
    const Decimal t = closeMargin(r);
    const bool firstClose = r.firstCall.lengths <= t;
    const bool secondClose = r.secondCall.lengths <= t;
    const bool finishClose = r.finish.lengths <= t;
    if (r.stretch.lengths <= t) return firstClose && secondClose && finishClose ? ShapeMark::plus : ShapeMark::neutral;
    if (ask(RaceShapeQuestion::E)) return ShapeMark::neutral;
    if (distanceGain(r, cardFurlongs) >= one && secondClose) return ShapeMark::neutral;
    if (!comments.igPart.empty()) return ShapeMark::neutral;
    if (ask(RaceShapeQuestion::D) && (firstClose || secondClose || finishClose)) return ShapeMark::neutral;
    return ShapeMark::minus;
}

ShapeMark raceShapeStr(const RecentRace& r, float cardFurlongs, ShapeMark rl, const AskRaceShape& ask) {
    if (r.finish.position == 1 && r.finish.lead >= three && r.finish.lead >= r.stretch.lead &&
        r.secondCall.lead <= two)
        return ShapeMark::plus;
    if (rl == ShapeMark::minus) return ShapeMark::neutral;
    const bool weakened = r.finish.position > 1 &&
                          ((r.stretch.position == 1 && r.finish.lengths + r.stretch.lead > one) ||
                           (r.stretch.position > 1 && r.finish.lengths >= r.stretch.lengths + one));
    if (!weakened) return ShapeMark::neutral;
    if (ask(RaceShapeQuestion::F)) return ShapeMark::neutral;
    if (distanceGain(r, cardFurlongs) < one) return ShapeMark::minus;
    return r.stretch.lengths >= r.secondCall.lengths + one ? ShapeMark::minus : ShapeMark::neutral;
}

RaceShapeMarks raceShapeMarks(const RecentRace& recent, float cardFurlongs, const AskRaceShape& ask) {
    const RaceShapeComments comments = raceShapeComments(recent);
    const ShapeMark rl = raceShapeRL(recent, cardFurlongs, comments, ask);
    const ShapeMark str = raceShapeStr(recent, cardFurlongs, rl, ask);
    return {comments.text(), rl, str};
}

}  // namespace zeltran
