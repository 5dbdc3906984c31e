#include "rating/layoff.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "race/horse_work.hpp"
#include "support/scripted_questions.hpp"

namespace zeltran {
namespace {

using Q = WorkoutQuestion;

using ScriptedWorkouts = test::ScriptedQuestions<Q>;

struct BandCase {
    std::int16_t layoffDays;
    std::map<Q, bool> answers;
    std::string rec;
    std::vector<Q> asked;
    bool longLayoff;
};

TEST(Layoff, BandsAndWorkoutQuestions) {
    const std::vector<BandCase> cases = {
        {1, {}, "+", {}, false},
        {7, {}, "+", {}, false},
        {8, {}, "n", {}, false},
        {21, {}, "n", {}, false},
        {22, {{Q::A, true}}, "n", {Q::A}, false},
        {22, {{Q::A, false}, {Q::B, true}}, "n", {Q::A, Q::B}, false},
        {22, {{Q::A, false}, {Q::B, false}}, "-", {Q::A, Q::B}, false},
        {28, {{Q::A, true}}, "n", {Q::A}, false},
        {28, {{Q::A, false}, {Q::B, true}}, "n", {Q::A, Q::B}, false},
        {28, {{Q::A, false}, {Q::B, false}}, "-", {Q::A, Q::B}, false},
        {29, {{Q::C, true}}, "L", {Q::C}, true},
        {29, {{Q::C, false}}, "-", {Q::C}, true},
        {32767, {{Q::C, true}}, "L", {Q::C}, true},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layoffDays << " days, " << c.asked.size() << " questions");
        ScriptedWorkouts script{c.answers, {}};
        const LayoffMarks marks = layoffMarks(c.layoffDays, script.ask());
        EXPECT_EQ(markText(marks.rec), c.rec);
        EXPECT_EQ(marks.longLayoff, c.longLayoff);
        EXPECT_EQ(script.asked, c.asked);
        EXPECT_EQ(isLongLayoff(c.layoffDays), c.longLayoff);
    }
}

TEST(Layoff, LongLayoffMarksTheRowAndSkipsTheRaceShape) {
    HorseWork work;
    applyLayoffMarks({Rec::fitAfterLayoff, true, {}}, work);
    EXPECT_EQ(work.figures.rec, Rec::fitAfterLayoff);
    EXPECT_EQ(work.figures.rl, ShapeMark::longLayoff);
    EXPECT_EQ(work.figures.str, ShapeMark::longLayoff);
    EXPECT_TRUE(work.figures.abilityInBrackets);
}

TEST(Layoff, ShortLayoffSetsOnlyRec) {
    HorseWork work;
    applyLayoffMarks({Rec::minus, false, {}}, work);
    EXPECT_EQ(work.figures.rec, Rec::minus);
    EXPECT_EQ(work.figures.rl, ShapeMark::unrated);
    EXPECT_EQ(work.figures.str, ShapeMark::unrated);
    EXPECT_FALSE(work.figures.abilityInBrackets);
}

}  // namespace
}  // namespace zeltran
