#include "rating/race_shape.hpp"

#include <array>
#include <cstdint>

#include "numbers/decimal.hpp"
#include "numbers/values.hpp"
#include "race/distances.hpp"
#include "race/recent_race.hpp"
#include "rating/race_shape_rules.hpp"

namespace zeltran {
namespace {

Decimal closeMargin(const RecentRace& recent) {
    return isSprint(recent.distanceCode) ? sprintCloseMargin : routeCloseMargin;
}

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
Decimal capped(Decimal lengths) { return lengths > standingLengthsCap ? standingLengthsCap : lengths; }

enum class Gain { none, standing, positions };

Gain gainedGround(const Call& a, const Call& b, int gap) {
    if (a.standing() - Decimal::fromInt(gap) >= b.standing() && a.position > b.position) return Gain::standing;
    return wrap16(a.position - gap) >= b.position ? Gain::positions : Gain::none;
}

std::optional<SgTest> strongFinish(const Call& stretch, const Call& finish) {
    const Decimal gap = Decimal::fromInt(sgGap);
    if (wrap16(stretch.position - sgGap) >= finish.position) return SgTest::places;
    if (stretch.lengths - gap >= finish.lengths) return SgTest::lengths;
    if (stretch.standing() - gap >= finish.standing()) return SgTest::standings;
    return std::nullopt;
}

}  // namespace

std::string RaceShapeComments::text() const { return igPart + sgPart + wPart; }

RaceShapeComments raceShapeComments(const RecentRace& r) {
    const std::array<Call, 4> calls = {{
        {r.firstCall.position, capped(r.firstCall.lengths)},
        {r.secondCall.position, capped(r.secondCall.lengths)},
        {r.stretch.position, capped(r.stretch.lengths)},
        {r.finish.position, r.finish.lengths},
    }};
    const auto at = [&calls](CallPoint point) -> const Call& { return calls[static_cast<std::size_t>(point)]; };

    RaceShapeComments comments;
    ShapeCommentsTrace& t = comments.trace;
    for (std::size_t i = 0; i < calls.size(); ++i) t.standings[i] = calls[i].standing();
    t.stretchCapped = at(CallPoint::stretch).lengths;
    for (const IgPairRule& rule : igPairRules) {
        const Gain gain = gainedGround(at(rule.from), at(rule.to), rule.gap);
        if (gain == Gain::none) continue;
        comments.igPart = "ig,";
        if (!t.igPair) {
            t.igPair = rule.pair;
            t.igByStanding = gain == Gain::standing;
        }
    }
    t.sgTest = strongFinish(at(CallPoint::stretch), at(CallPoint::finish));
    if (t.sgTest) comments.sgPart = "sg,";
    if (r.finish.position == 1) comments.wPart = "w,";
    return comments;
}

RlMark raceShapeRL(const RecentRace& r, float cardFurlongs, const RaceShapeComments& comments,
                   const AskRaceShape& ask) {
    RlMark result;
    RlTrace& t = result.trace;
    t.closeMargin = closeMargin(r);
    t.distanceGain = distanceGain(r, cardFurlongs);
    const auto row = [&]() {
        const bool firstClose = r.firstCall.lengths <= t.closeMargin;
        const bool secondClose = r.secondCall.lengths <= t.closeMargin;
        const bool finishClose = r.finish.lengths <= t.closeMargin;
        if (r.stretch.lengths <= t.closeMargin)
            return firstClose && secondClose && finishClose ? RlRow::closeEverywhere : RlRow::closeAtStretch;
        t.evenly = ask(RaceShapeQuestion::E);
        if (*t.evenly) return RlRow::ranEvenly;
        if (t.distanceGain >= rlLongerRace && secondClose) return RlRow::longerRaceClose;
        if (!comments.igPart.empty()) return RlRow::gainedGround;
        t.droppingClass = ask(RaceShapeQuestion::D);
        if (*t.droppingClass && (firstClose || secondClose || finishClose)) return RlRow::droppingClassClose;
        return RlRow::farBack;
    };
    t.row = row();
    result.mark = markOf(t.row);
    return result;
}

StrMark raceShapeStr(const RecentRace& r, float cardFurlongs, ShapeMark rl, const AskRaceShape& ask) {
    StrMark result;
    StrTrace& t = result.trace;
    const StrRule& rule = strRule;
    const auto row = [&]() {
        if (r.finish.position == 1 && r.finish.lead >= rule.winningMargin && r.finish.lead >= r.stretch.lead &&
            r.secondCall.lead <= rule.secondCallLead)
            return StrRow::wonDrawingAway;
        if (rl == ShapeMark::minus) return StrRow::rlMinus;
        t.weakened = r.finish.position > 1 &&
                     ((r.stretch.position == 1 && r.finish.lengths + r.stretch.lead > rule.weakenedBy) ||
                      (r.stretch.position > 1 && r.finish.lengths >= r.stretch.lengths + rule.weakenedBy));
        if (!t.weakened) return StrRow::didNotWeaken;
        t.longGap = ask(RaceShapeQuestion::F);
        if (*t.longGap) return StrRow::weakenedAfterGap;
        if (distanceGain(r, cardFurlongs) < rule.longerRace) return StrRow::weakenedNotLonger;
        return r.stretch.lengths >= r.secondCall.lengths + rule.fellBackBy ? StrRow::weakenedFellBack
                                                                           : StrRow::weakenedHeld;
    };
    t.row = row();
    result.mark = markOf(t.row);
    return result;
}

}  // namespace zeltran
