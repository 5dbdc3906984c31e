#include "rating/race_shape.hpp"

#include <array>
#include <cstdint>
#include <utility>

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
    const Call first{r.firstCallPosition, capped(r.firstCallLengths)};
    const Call second{r.secondCallPosition, capped(r.secondCallLengths)};
    const Call stretch{r.stretchPosition, capped(r.stretchLengths)};
    const Call finish{r.finishPosition, r.finishLengths};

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

std::string raceShapeRL(const RecentRace& r, float cardFurlongs, const RaceShapeComments& comments,
                        const AskRaceShape& ask) {
    const Decimal t = closeMargin(r);
    const bool firstClose = r.firstCallLengths <= t;
    const bool secondClose = r.secondCallLengths <= t;
    const bool finishClose = r.finishLengths <= t;
    if (r.stretchLengths <= t) return firstClose && secondClose && finishClose ? "+" : "n";
    if (ask(RaceShapeQuestion::E)) return "n";
    if (distanceGain(r, cardFurlongs) >= one && secondClose) return "n";
    if (!comments.igPart.empty()) return "n";
    if (ask(RaceShapeQuestion::D) && (firstClose || secondClose || finishClose)) return "n";
    return "-";
}

std::string raceShapeStr(const RecentRace& r, float cardFurlongs, std::string_view rl, const AskRaceShape& ask) {
    if (r.finishPosition == 1 && r.finishLead >= three && r.finishLead >= r.stretchLead && r.secondCallLead <= two)
        return "+";
    if (rl == "-") return "n";
    const bool weakened = r.finishPosition > 1 &&
                          ((r.stretchPosition == 1 && r.finishLengths + r.stretchLead > one) ||
                           (r.stretchPosition > 1 && r.finishLengths >= r.stretchLengths + one));
    if (!weakened) return "n";
    if (ask(RaceShapeQuestion::F)) return "n";
    if (distanceGain(r, cardFurlongs) < one) return "-";
    return r.stretchLengths >= r.secondCallLengths + one ? "-" : "n";
}

RaceShapeMarks raceShapeMarks(const RecentRace& recent, float cardFurlongs, const AskRaceShape& ask) {
    const RaceShapeComments comments = raceShapeComments(recent);
    std::string rl = raceShapeRL(recent, cardFurlongs, comments, ask);
    std::string str = raceShapeStr(recent, cardFurlongs, rl, ask);
    return {comments.text(), std::move(rl), std::move(str)};
}

}  // namespace zeltran
