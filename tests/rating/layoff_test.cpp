#include "rating/layoff.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "race/records.hpp"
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
        EXPECT_EQ(marks.rec, c.rec);
        EXPECT_EQ(marks.longLayoff, c.longLayoff);
        EXPECT_EQ(script.asked, c.asked);
        EXPECT_EQ(isLongLayoff(c.layoffDays), c.longLayoff);
    }
}

TEST(Layoff, LongLayoffMarksTheRowAndSkipsTheRaceShape) {
    HorseWork work;
    applyLayoffMarks({"L", true}, work);
    EXPECT_EQ(work.rec, "L");
    EXPECT_EQ(work.rl, "x");
    EXPECT_EQ(work.str, "x");
    EXPECT_EQ(work.abilityOpenMark, "[");
    EXPECT_EQ(work.abilityCloseMark, "]");
}

TEST(Layoff, ShortLayoffSetsOnlyRec) {
    HorseWork work;
    applyLayoffMarks({"-", false}, work);
    EXPECT_EQ(work.rec, "-");
    EXPECT_EQ(work.rl, "");
    EXPECT_EQ(work.str, "");
    EXPECT_EQ(work.abilityOpenMark, " ");
    EXPECT_EQ(work.abilityCloseMark, " ");
}

}  // namespace
}  // namespace zeltran
