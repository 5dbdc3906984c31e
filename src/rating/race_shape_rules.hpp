#pragma once
// The rules of the race shape as data: the calculation applies them and an
// explanation words them from the same entries.
#include <array>
#include <cstddef>

#include "numbers/decimal.hpp"
#include "race/marks.hpp"
#include "race/race_shape_trace.hpp"

namespace zeltran {

// Ground gained between two calls: `gap` places (or a standing `gap`
// better with fewer places).
struct IgPairRule {
    IgPair pair;
    CallPoint from;
    CallPoint to;
    int gap;  // adjacent calls 3, a call skipped 5
};
constexpr std::array<IgPairRule, 6> igPairRules = {{
    {IgPair::firstToSecond, CallPoint::first, CallPoint::second, 3},
    {IgPair::firstToStretch, CallPoint::first, CallPoint::stretch, 5},
    {IgPair::secondToStretch, CallPoint::second, CallPoint::stretch, 3},
    {IgPair::firstToFinish, CallPoint::first, CallPoint::finish, 5},
    {IgPair::secondToFinish, CallPoint::second, CallPoint::finish, 5},
    {IgPair::stretchToFinish, CallPoint::stretch, CallPoint::finish, 3},
}};

// A table is indexed by its enum: entry i is the rule of value i.
template <typename Table>
constexpr bool inEnumOrder(const Table& table, auto key) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(key(table[i])) != i) return false;
    return true;
}
static_assert(inEnumOrder(igPairRules, [](const IgPairRule& r) { return r.pair; }));

constexpr const IgPairRule& ruleOf(IgPair pair) { return igPairRules[static_cast<std::size_t>(pair)]; }

// Before the finish a standing counts at most this many lengths behind.
constexpr Decimal standingLengthsCap = Decimal::fromInt(8);

// "sg,": this many places, lengths or standings better at the finish than
// at the stretch call.
constexpr int sgGap = 2;

// The close margin T: lengths behind that still count as close, by the
// kind of the recent race.
constexpr Decimal sprintCloseMargin = Decimal::fromInt(3);
constexpr Decimal routeCloseMargin = Decimal::fromInt(5);

// RL: a race at least this many furlongs longer than the card's, run close
// at the second call, is not held against the horse.
constexpr Decimal rlLongerRace = Decimal::fromInt(1);

// Str: a win by winningMargin or more, not less than the stretch lead, with
// at most secondCallLead at the second call, is a plus. A horse weakened
// when it lost more than `weakenedBy` from the stretch call; in a race under
// `longerRace` furlongs longer that is a minus, and in a longer one when it
// was `fellBackBy` or more further back at the stretch than at the second call.
struct StrRule {
    Decimal winningMargin;
    Decimal secondCallLead;
    Decimal weakenedBy;
    Decimal longerRace;
    Decimal fellBackBy;
};
constexpr StrRule strRule{Decimal::fromInt(3), Decimal::fromInt(2), Decimal::fromInt(1), Decimal::fromInt(1),
                          Decimal::fromInt(1)};

// The mark each row of the RL and of the Str rules gives.
constexpr std::array<ShapeMark, 7> rlMarks = {ShapeMark::plus,    ShapeMark::neutral, ShapeMark::neutral,
                                              ShapeMark::neutral, ShapeMark::neutral, ShapeMark::neutral,
                                              ShapeMark::minus};
constexpr std::array<ShapeMark, 7> strMarks = {ShapeMark::plus,   ShapeMark::neutral, ShapeMark::neutral,
                                               ShapeMark::minus,  ShapeMark::minus,   ShapeMark::neutral,
                                               ShapeMark::neutral};
static_assert(rlMarks.size() == static_cast<std::size_t>(RlRow::farBack) + 1);
static_assert(strMarks.size() == static_cast<std::size_t>(StrRow::didNotWeaken) + 1);

constexpr ShapeMark markOf(RlRow row) { return rlMarks[static_cast<std::size_t>(row)]; }
constexpr ShapeMark markOf(StrRow row) { return strMarks[static_cast<std::size_t>(row)]; }

}  // namespace zeltran
