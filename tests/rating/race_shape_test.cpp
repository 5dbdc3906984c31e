#include "rating/race_shape.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "numbers/decimal.hpp"
#include "race/race_shape_trace.hpp"
#include "race/recent_race.hpp"
#include "race/records.hpp"
#include "support/scripted_questions.hpp"

namespace zeltran {
namespace {

using Q = RaceShapeQuestion;

// One point of call as typed: the position, then the lengths figure, which
// is the lead when the position is 1 and the lengths behind otherwise.
struct Typed {
    std::int16_t position;
    float figure;
};

void fill(Typed typed, std::int16_t& position, Decimal& lengths, Decimal& lead) {
    position = typed.position;
    (typed.position == 1 ? lead : lengths) = Decimal::ofSingle(typed.figure);
}

RecentRace raceOf(std::int16_t code, Typed first, Typed second, Typed stretch, Typed finish) {
    RecentRace r;
    r.distanceCode = code;
    r.furlongs = distanceOf(code)->furlongs;
    fill(first, r.firstCall.position, r.firstCall.lengths, r.firstCall.lead);
    fill(second, r.secondCall.position, r.secondCall.lengths, r.secondCall.lead);
    fill(stretch, r.stretch.position, r.stretch.lengths, r.stretch.lead);
    fill(finish, r.finish.position, r.finish.lengths, r.finish.lead);
    return r;
}

using ScriptedQuestions = test::ScriptedQuestions<Q>;

struct RaceShapeMarks {
    std::string comments;
    ShapeMark rl = ShapeMark::unrated;
    ShapeMark str = ShapeMark::unrated;
    RaceShapeTrace trace;
};

// The three steps in order, as the dialogue runs them.
RaceShapeMarks raceShapeMarks(const RecentRace& recent, float cardFurlongs, const AskRaceShape& ask) {
    const RaceShapeComments comments = raceShapeComments(recent);
    const RlMark rl = raceShapeRL(recent, cardFurlongs, comments, ask);
    const StrMark str = raceShapeStr(recent, cardFurlongs, rl.mark, ask);
    return {comments.text(), rl.mark, str.mark, {comments.trace, rl.trace, str.trace}};
}

struct MarksCase {
    std::string name;
    RecentRace race;
    float cardFurlongs;
    std::map<Q, bool> answers;
    std::string comments;
    std::string rl;
    std::string str;
    std::vector<Q> asked;
};

void expectMarks(const std::vector<MarksCase>& cases) {
    for (const MarksCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedQuestions script{c.answers, {}};
        const RaceShapeMarks marks = raceShapeMarks(c.race, c.cardFurlongs, script.ask());
        EXPECT_EQ(marks.comments, c.comments);
        EXPECT_EQ(markText(marks.rl), c.rl);
        EXPECT_EQ(markText(marks.str), c.str);
        EXPECT_EQ(script.asked, c.asked);
    }
}

TEST(RaceShape, WorkedExamples) {
    expectMarks({
        {"a closer in a sprint",
         raceOf(4, {9, 12}, {8, 10}, {4, 4}, {1, 1}),
         6.0f,
         {{Q::E, false}},
         "ig,sg,w,",
         "n",
         "n",
         {Q::E}},
        {"wire to wire at a mile", raceOf(7, {1, 1}, {1, 1.5f}, {1, 2}, {1, 4}), 8.0f, {}, "w,", "+", "+", {}},
        {"a sprinter that faded",
         raceOf(3, {2, 1}, {2, 1.5f}, {3, 2}, {6, 7}),
         5.5f,
         {{Q::F, false}},
         "",
         "n",
         "-",
         {Q::F}},
    });
}

struct CommentsCase {
    std::string name;
    RecentRace race;
    std::string ig;
    std::string sg;
    std::string w;
};

TEST(RaceShape, Comments) {
    const std::vector<CommentsCase> cases = {
        // S1 is 5 + 8 = 13, and 13 - 3 is below S2 = 11; uncapped it would pass.
        {"early lengths are capped at 8", raceOf(4, {5, 20}, {4, 7}, {4, 7}, {4, 7}), "", "", ""},
        // C3 - 2 = 6 is below LF = 7; uncapped 18 would pass.
        {"stretch lengths are capped at 8", raceOf(4, {4, 7}, {4, 7}, {4, 20}, {4, 7}), "", "", ""},
        {"position gap is inclusive", raceOf(4, {5, 1}, {2, 1}, {2, 1}, {2, 1}), "ig,", "", ""},
        {"position gap just missed", raceOf(4, {4, 1}, {2, 1}, {2, 1}, {2, 1}), "", "", ""},
        // 4 + 2.3 - 3 = 3 + 0.3 exactly; in binary the left side falls short.
        {"standing gap is inclusive and exact", raceOf(4, {4, 2.3f}, {3, 0.3f}, {3, 0.3f}, {3, 0.3f}), "ig,", "", ""},
        {"standing gap needs a better position", raceOf(4, {3, 3.3f}, {3, 0.3f}, {3, 0.3f}, {3, 0.3f}), "", "", ""},
        {"gap of 5 over a skipped call", raceOf(4, {7, 1}, {5, 1}, {5, 1}, {2, 1}), "ig,", "sg,", ""},
        {"sg by positions", raceOf(4, {5, 4}, {5, 4}, {5, 4}, {3, 6}), "", "sg,", ""},
        {"sg by lengths", raceOf(4, {4, 5}, {4, 5}, {4, 5}, {5, 3}), "", "sg,", ""},
        {"sg by standings", raceOf(4, {5, 3.5f}, {5, 3.5f}, {5, 3.5f}, {4, 2.4f}), "", "sg,", ""},
        {"a winner gets sg only through the tests", raceOf(4, {2, 0.5f}, {2, 0.5f}, {2, 0.5f}, {1, 3}), "", "", "w,"},
        {"a winner from third gets sg", raceOf(4, {3, 1}, {3, 1}, {3, 1}, {1, 3}), "ig,", "sg,", "w,"},
        {"position arithmetic wraps at 16 bits", raceOf(4, {-32767, 1}, {5, 1}, {5, 1}, {5, 1}), "ig,", "", ""},
    };
    for (const CommentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RaceShapeComments comments = raceShapeComments(c.race);
        EXPECT_EQ(comments.igPart, c.ig);
        EXPECT_EQ(comments.sgPart, c.sg);
        EXPECT_EQ(comments.wPart, c.w);
        EXPECT_EQ(comments.text(), c.ig + c.sg + c.w);
    }
}

TEST(RaceShape, RunningLine) {
    expectMarks({
        {"close all the way", raceOf(4, {2, 1}, {2, 1}, {2, 1}, {2, 1}), 6.0f, {}, "", "+", "n", {}},
        {"3 lengths typed is close", raceOf(4, {2, 3}, {2, 3}, {2, 3}, {2, 3}), 6.0f, {}, "", "+", "n", {}},
        {"close at the stretch only", raceOf(4, {2, 4}, {2, 1}, {2, 2}, {3, 2.5f}), 6.0f, {}, "", "n", "n", {}},
        {"a 7 furlong race uses 3",
         raceOf(6, {3, 4}, {3, 4}, {3, 4}, {3, 4}),
         7.0f,
         {{Q::E, true}},
         "",
         "n",
         "n",
         {Q::E}},
        {"a mile race uses 5", raceOf(7, {3, 4}, {3, 4}, {3, 4}, {3, 4}), 7.0f, {}, "", "+", "n", {}},
        {"ran evenly", raceOf(4, {3, 4}, {3, 4}, {3, 4}, {3, 4}), 6.0f, {{Q::E, true}}, "", "n", "n", {Q::E}},
        {"longer race and close at the second call",
         raceOf(8, {3, 2}, {3, 5}, {3, 6}, {3, 6}),
         7.0f,
         {{Q::E, false}},
         "",
         "n",
         "n",
         {Q::E}},
        {"a gain of exactly one furlong",
         raceOf(4, {3, 2}, {3, 3}, {3, 4}, {3, 4}),
         5.0f,
         {{Q::E, false}},
         "",
         "n",
         "n",
         {Q::E}},
        {"a gain of half a furlong",
         raceOf(3, {3, 2}, {3, 3}, {3, 4}, {3, 4}),
         5.0f,
         {{Q::E, false}, {Q::D, true}},
         "",
         "n",
         "n",
         {Q::E, Q::D}},
        {"gained ground", raceOf(4, {9, 12}, {8, 10}, {4, 4}, {4, 4}), 6.0f, {{Q::E, false}}, "ig,", "n", "n", {Q::E}},
        {"dropping, close at the finish",
         raceOf(4, {5, 6}, {5, 6}, {5, 6}, {5, 3}),
         6.0f,
         {{Q::E, false}, {Q::D, true}},
         "sg,",
         "n",
         "n",
         {Q::E, Q::D}},
        {"dropping, far back throughout",
         raceOf(4, {5, 6}, {5, 6}, {5, 6}, {5, 6}),
         6.0f,
         {{Q::E, false}, {Q::D, true}},
         "",
         "-",
         "n",
         {Q::E, Q::D}},
        {"not dropping",
         raceOf(4, {5, 6}, {5, 6}, {5, 6}, {5, 3}),
         6.0f,
         {{Q::E, false}, {Q::D, false}},
         "sg,",
         "-",
         "n",
         {Q::E, Q::D}},
        {"RL - is never asked F",
         raceOf(4, {5, 6}, {5, 6}, {5, 6}, {6, 8}),
         6.0f,
         {{Q::E, false}, {Q::D, false}},
         "",
         "-",
         "n",
         {Q::E, Q::D}},
    });
}

TEST(RaceShape, Stretch) {
    expectMarks({
        {"a lead of 2 at the second call", raceOf(7, {1, 1}, {1, 2}, {1, 2}, {1, 3}), 8.0f, {}, "w,", "+", "+", {}},
        {"a wide early lead", raceOf(7, {1, 1}, {1, 2.5f}, {1, 3}, {1, 10}), 8.0f, {}, "w,", "+", "n", {}},
        {"won by less than 3", raceOf(7, {1, 1}, {1, 1}, {1, 1}, {1, 2.9f}), 8.0f, {}, "w,", "+", "n", {}},
        {"won by less than the stretch lead", raceOf(7, {1, 1}, {1, 1}, {1, 4}, {1, 3}), 8.0f, {}, "w,", "+", "n", {}},
        // 0.2 + 0.8 is exactly 1, not more; in binary it is just over.
        {"led and lost exactly a length", raceOf(4, {1, 1}, {1, 1}, {1, 0.8f}, {2, 0.2f}), 6.0f, {}, "", "+", "n", {}},
        {"led and lost more than a length",
         raceOf(4, {1, 1}, {1, 1}, {1, 0.8f}, {2, 0.3f}),
         6.0f,
         {{Q::F, false}},
         "",
         "+",
         "-",
         {Q::F}},
        {"weakened after a long rest",
         raceOf(3, {2, 1}, {2, 1.5f}, {3, 2}, {6, 7}),
         5.5f,
         {{Q::F, true}},
         "",
         "n",
         "n",
         {Q::F}},
        {"lost just under a length", raceOf(4, {3, 1}, {3, 1}, {3, 2}, {4, 2.9f}), 6.0f, {}, "", "+", "n", {}},
        {"faded in a longer race",
         raceOf(7, {3, 1}, {3, 1.3f}, {3, 2.3f}, {4, 3.3f}),
         7.0f,
         {{Q::F, false}},
         "",
         "+",
         "-",
         {Q::F}},
        {"faded in a longer race, binary-inexact lengths",
         raceOf(7, {3, 0.3f}, {3, 0.3f}, {3, 1.3f}, {4, 2.3f}),
         7.0f,
         {{Q::F, false}},
         "",
         "+",
         "-",
         {Q::F}},
        {"weakened only late in a longer race",
         raceOf(7, {3, 1}, {3, 1.4f}, {3, 2.3f}, {4, 3.3f}),
         7.0f,
         {{Q::F, false}},
         "",
         "+",
         "n",
         {Q::F}},
    });
}

// The trace names the row of the rules that set each mark, and the first
// pair of calls and the first test that gave "ig," and "sg,".
TEST(RaceShape, TheTraceNamesTheRuleOfEachMark) {
    struct Case {
        std::string name;
        RecentRace race;
        float cardFurlongs;
        std::map<Q, bool> answers;
        RlRow rlRow;
        StrRow strRow;
    };
    const std::vector<Case> cases = {
        {"close all the way",
         raceOf(4, {2, 1}, {2, 1}, {2, 1}, {2, 1}),
         6.0f,
         {},
         RlRow::closeEverywhere,
         StrRow::didNotWeaken},
        {"close at the stretch only",
         raceOf(4, {2, 4}, {2, 1}, {2, 2}, {3, 2.5f}),
         6.0f,
         {},
         RlRow::closeAtStretch,
         StrRow::didNotWeaken},
        {"ran evenly",
         raceOf(4, {3, 4}, {3, 4}, {3, 4}, {3, 4}),
         6.0f,
         {{Q::E, true}},
         RlRow::ranEvenly,
         StrRow::didNotWeaken},
        {"longer race and close at the second call",
         raceOf(8, {3, 2}, {3, 5}, {3, 6}, {3, 6}),
         7.0f,
         {{Q::E, false}},
         RlRow::longerRaceClose,
         StrRow::didNotWeaken},
        {"gained ground",
         raceOf(4, {9, 12}, {8, 10}, {4, 4}, {4, 4}),
         6.0f,
         {{Q::E, false}},
         RlRow::gainedGround,
         StrRow::didNotWeaken},
        {"dropping, close at the finish",
         raceOf(4, {5, 6}, {5, 6}, {5, 6}, {5, 3}),
         6.0f,
         {{Q::E, false}, {Q::D, true}},
         RlRow::droppingClassClose,
         StrRow::didNotWeaken},
        {"not dropping",
         raceOf(4, {5, 6}, {5, 6}, {5, 6}, {5, 3}),
         6.0f,
         {{Q::E, false}, {Q::D, false}},
         RlRow::farBack,
         StrRow::rlMinus},
        {"a lead of 2 at the second call",
         raceOf(7, {1, 1}, {1, 2}, {1, 2}, {1, 3}),
         8.0f,
         {},
         RlRow::closeEverywhere,
         StrRow::wonDrawingAway},
        {"weakened after a long rest",
         raceOf(3, {2, 1}, {2, 1.5f}, {3, 2}, {6, 7}),
         5.5f,
         {{Q::F, true}},
         RlRow::closeAtStretch,
         StrRow::weakenedAfterGap},
        {"a sprinter that faded",
         raceOf(3, {2, 1}, {2, 1.5f}, {3, 2}, {6, 7}),
         5.5f,
         {{Q::F, false}},
         RlRow::closeAtStretch,
         StrRow::weakenedNotLonger},
        {"faded in a longer race",
         raceOf(7, {3, 1}, {3, 1.3f}, {3, 2.3f}, {4, 3.3f}),
         7.0f,
         {{Q::F, false}},
         RlRow::closeEverywhere,
         StrRow::weakenedFellBack},
        {"weakened only late in a longer race",
         raceOf(7, {3, 1}, {3, 1.4f}, {3, 2.3f}, {4, 3.3f}),
         7.0f,
         {{Q::F, false}},
         RlRow::closeEverywhere,
         StrRow::weakenedHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedQuestions script{c.answers, {}};
        const RaceShapeTrace trace = raceShapeMarks(c.race, c.cardFurlongs, script.ask()).trace;
        EXPECT_EQ(trace.rl.row, c.rlRow);
        EXPECT_EQ(trace.str.row, c.strRow);
        EXPECT_EQ(trace.rl.evenly.has_value(), c.answers.contains(Q::E));
        EXPECT_EQ(trace.rl.droppingClass.has_value(), c.answers.contains(Q::D));
        EXPECT_EQ(trace.str.longGap.has_value(), c.answers.contains(Q::F));
    }

    const struct {
        std::string name;
        RecentRace race;
        std::optional<IgPair> igPair;
        bool igByStanding;
        std::optional<SgTest> sgTest;
    } comments[] = {
        {"a closer: first call to stretch on standings", raceOf(4, {9, 12}, {8, 10}, {4, 4}, {1, 1}),
         IgPair::firstToStretch, true, SgTest::places},
        {"over a skipped call to the finish", raceOf(4, {7, 1}, {5, 1}, {5, 1}, {2, 1}), IgPair::firstToFinish, true,
         SgTest::places},
        {"on positions alone", raceOf(4, {-32767, 1}, {5, 1}, {5, 1}, {5, 1}), IgPair::firstToSecond, false,
         std::nullopt},
        {"sg by lengths", raceOf(4, {4, 5}, {4, 5}, {4, 5}, {5, 3}), std::nullopt, false, SgTest::lengths},
        {"sg by standings", raceOf(4, {5, 3.5f}, {5, 3.5f}, {5, 3.5f}, {4, 2.4f}), std::nullopt, false,
         SgTest::standings},
    };
    for (const auto& c : comments) {
        SCOPED_TRACE(c.name);
        const ShapeCommentsTrace trace = raceShapeComments(c.race).trace;
        EXPECT_EQ(trace.igPair, c.igPair);
        if (c.igPair) {
            EXPECT_EQ(trace.igByStanding, c.igByStanding);
        }
        EXPECT_EQ(trace.sgTest, c.sgTest);
    }
}

TEST(RaceShape, StretchAfterPoorRunningLine) {
    ScriptedQuestions script;
    // Came from 6 behind at the stretch to win by 3.
    EXPECT_EQ(raceShapeStr(raceOf(4, {5, 6}, {5, 6}, {3, 6}, {1, 3}), 6.0f, ShapeMark::minus, script.ask()).mark,
              ShapeMark::plus);
    EXPECT_EQ(raceShapeStr(raceOf(4, {5, 6}, {5, 6}, {5, 6}, {6, 8}), 6.0f, ShapeMark::minus, script.ask()).mark,
              ShapeMark::neutral);
    EXPECT_TRUE(script.asked.empty());
}

}  // namespace
}  // namespace zeltran
