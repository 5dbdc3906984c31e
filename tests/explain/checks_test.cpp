#include "explain/checks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace zeltran {
namespace {

Decimal d(const char* text) { return Decimal::parse(text); }

TypedTime sixFurlongFinal(const char* typed) { return {"Time at end of race", d(typed), d("6"), "6 furlongs"}; }

struct TimeCase {
    const char* name;
    TypedTime time;
    Notes notes;
};
void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class CheckTimeTest : public testing::TestWithParam<TimeCase> {};

TEST_P(CheckTimeTest, GivesItsNotes) {
    Notes notes;
    checkTime(GetParam().time, notes);
    EXPECT_EQ(notes, GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTimeTest,
    testing::Values(
        TimeCase{"AFairSixFurlongTime", sixFurlongFinal("110.4"), {}},
        TimeCase{"FifthsDigitFourIsTheLastFifth", sixFurlongFinal("111.4"), {}},
        TimeCase{"FifthsDigitFive",
                 sixFurlongFinal("110.5"),
                 {"\"Time at end of race\" was typed 110.5: the digit after the point counts fifths of a second, "
                  "0 to 4, and 5 fifths are more than a second."}},
        TimeCase{"FifthsDigitNine",
                 {"Time at first call", d("22.9"), std::nullopt, ""},
                 {"\"Time at first call\" was typed 22.9: the digit after the point counts fifths of a second, "
                  "0 to 4, and 9 fifths are more than a second."}},
        TimeCase{"HundredthsGiveOneNoteNotTwo",
                 {"Time at first call", d("22.45"), std::nullopt, ""},
                 {"\"Time at first call\" was typed 22.45: more than one digit after the point looks like "
                  "hundredths of a second; the digit after the point counts fifths, 0 to 4."}},
        // 60 and 84 seconds are exactly 10 and 14 seconds a furlong: inside.
        TimeCase{"FastestBoundIsInside", sixFurlongFinal("100"), {}},
        TimeCase{"SlowestBoundIsInside", sixFurlongFinal("124"), {}},
        TimeCase{"JustFasterThanTheBound",
                 sixFurlongFinal("59.4"),
                 {"\"Time at end of race\" was typed 59.4: 59.8 seconds for 6 furlongs is faster than 10 seconds "
                  "a furlong, far faster than horses run."}},
        TimeCase{"JustSlowerThanTheBound",
                 sixFurlongFinal("124.1"),
                 {"\"Time at end of race\" was typed 124.1: 84.2 seconds for 6 furlongs is slower than 14 "
                  "seconds a furlong, far slower than horses run."}},
        // A route's quarter typed where its half-mile call belongs.
        TimeCase{"QuarterTypedForTheHalfMileCall",
                 {"Time at first call", d("23.1"), d("4"), "4 furlongs"},
                 {"\"Time at first call\" was typed 23.1: 23.2 seconds for 4 furlongs is faster than 10 seconds "
                  "a furlong, far faster than horses run."}},
        TimeCase{"EmptyAnswerIsZeroSeconds",
                 sixFurlongFinal("0"),
                 {"\"Time at end of race\" was typed 0: 0 seconds for 6 furlongs is faster than 10 seconds a "
                  "furlong, far faster than horses run."}},
        TimeCase{"AbsurdTimeDoesNotFault",
                 sixFurlongFinal("99999"),
                 {"\"Time at end of race\" was typed 99999: no race is run in that time."}},
        TimeCase{"UnknownLengthChecksOnlyTheDigits", {"Time at end of race", d("11.3"), std::nullopt, ""}, {}},
        // The answer's text has digits its value drops.
        TimeCase{"HundredthsWithATrailingZero",
                 {"Time at first call", d("22.2"), std::nullopt, "", "22.20"},
                 {"\"Time at first call\" was typed 22.20: more than one digit after the point looks like "
                  "hundredths of a second; the digit after the point counts fifths, 0 to 4."}},
        TimeCase{"HundredthsOfAWholeSecond",
                 {"Time at first call", d("22"), std::nullopt, "", "22.00"},
                 {"\"Time at first call\" was typed 22.00: more than one digit after the point looks like "
                  "hundredths of a second; the digit after the point counts fifths, 0 to 4."}},
        TimeCase{"OneDigitTypedIsFifths", {"Time at first call", d("22"), std::nullopt, "", "22.0"}, {}},
        TimeCase{"APointWithNoDigit", {"Time at first call", d("22"), std::nullopt, "", "22."}, {}},
        TimeCase{"AnExponentIsJudgedByItsValue", {"Time at first call", d("22.2"), std::nullopt, "", "2.22e1"}, {}}));

TEST(CheckTimeOrder, EachTimeComesAfterTheOneBefore) {
    const std::vector<TypedTime> fair = {
        {"Time at first call", d("22.2"), std::nullopt, ""},
        {"Time at second call", d("45.4"), std::nullopt, ""},
        {"Time at end of race", d("110.4"), std::nullopt, ""},
    };
    Notes notes;
    checkTimeOrder(fair, notes);
    EXPECT_TRUE(notes.empty());

    // Minutes count: 101.0 is 61 seconds, later than 59.4.
    checkTimeOrder(
        {{"Time at second call", d("59.4"), std::nullopt, ""}, {"Time at end of race", d("101"), std::nullopt, ""}},
        notes);
    EXPECT_TRUE(notes.empty());

    const std::vector<TypedTime> swapped = {
        {"Time at first call", d("45.4"), std::nullopt, ""},
        {"Time at second call", d("22.2"), std::nullopt, ""},
        {"Time at end of race", d("22.2"), std::nullopt, ""},
    };
    checkTimeOrder(swapped, notes);
    EXPECT_EQ(
        notes,
        (Notes{
            "\"Time at second call\" was typed 22.2, no later than \"Time at first call\", typed 45.4: the times "
            "of a race grow from one point to the next.",
            "\"Time at end of race\" was typed 22.2, no later than \"Time at second call\", typed 22.2: the times "
            "of a race grow from one point to the next.",
        }));
}

// With the minutes off 121.4 is 81.4, no later than 82: the note shows
// the figures it compared.
TEST(CheckTimeOrder, TimesWithMinutesAreShownAsHeld) {
    Notes notes;
    checkTimeOrder(
        {{"Time at second call", d("82"), std::nullopt, ""}, {"Time at end of race", d("121.4"), std::nullopt, ""}},
        notes);
    checkTimeOrder(
        {{"Time after 6 furlongs", d("112"), std::nullopt, ""}, {"Time at end of race", d("111.4"), std::nullopt, ""}},
        notes);
    EXPECT_EQ(
        notes,
        (Notes{
            "\"Time at end of race\" was typed 121.4 (held as 81.4), no later than \"Time at second call\", typed "
            "82: the times of a race grow from one point to the next.",
            "\"Time at end of race\" was typed 111.4 (held as 71.4), no later than \"Time after 6 furlongs\", "
            "typed 112 (held as 72): the times of a race grow from one point to the next.",
        }));
}

struct CallCase {
    const char* name;
    TypedCall call;
    bool leaderLengthsDropped;
    Notes notes;
};
void PrintTo(const CallCase& c, std::ostream* out) { *out << c.name; }

TypedCall finish(const char* position, const char* lengths) {
    return {"Position at finish", d(position), "Lengths behind at finish", d(lengths), true};
}

TypedCall stretch(const char* position, const char* lengths) {
    return {"Position at stretch call", d(position), "Lengths behind at stretch call", d(lengths)};
}

class CheckCallTest : public testing::TestWithParam<CallCase> {};

TEST_P(CheckCallTest, GivesItsNotes) {
    Notes notes;
    checkCall(GetParam().call, GetParam().leaderLengthsDropped, notes);
    EXPECT_EQ(notes, GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckCallTest,
    testing::Values(
        CallCase{"Fair", finish("3", "2.5"), false, {}},
        CallCase{"LargestFieldAndLengthsAreInside", stretch("20", "40"), false, {}},
        // On the most recent race a leader's figure is its lead.
        CallCase{"LeadOfTheMostRecentRace", finish("1", "4"), false, {}},
        CallCase{
            "PositionZero", finish("0", "2"), false, {"\"Position at finish\" was typed 0: a position is 1 or more."}},
        CallCase{"PositionBeyondTheField",
                 finish("21", "2"),
                 false,
                 {"\"Position at finish\" was typed 21: more than the 20 horses of the largest fields."}},
        CallCase{"NegativeLengths",
                 finish("3", "-2"),
                 false,
                 {"\"Lengths behind at finish\" was typed -2: lengths cannot be negative."}},
        CallCase{"TooFarBackAtACall",
                 stretch("9", "40.25"),
                 false,
                 {"\"Lengths behind at stretch call\" was typed 40.25: more than 40 lengths, farther back than "
                  "horses run at a call."}},
        // A tailed-off horse may trail by scores of lengths at the finish.
        CallCase{"TailedOffAtTheFinish", finish("12", "42"), false, {}},
        CallCase{"TheFinishBoundIsInside", finish("12", "100"), false, {}},
        CallCase{"TooFarBackEvenAtTheFinish",
                 finish("12", "100.25"),
                 false,
                 {"\"Lengths behind at finish\" was typed 100.25: more than 100 lengths, farther back than even a "
                  "tailed-off horse finishes."}},
        CallCase{"LeaderWithLengthsBehindOnTheOtherRace",
                 {"Position after 4 furlongs", d("1"), "Lengths behind after 4 furlongs", d("3")},
                 true,
                 {"\"Lengths behind after 4 furlongs\" was typed 3 with \"Position after 4 furlongs\" 1: a leader "
                  "is no lengths behind, so 3 looks like its lead over the second horse; it counted as 0."}},
        CallCase{"LeaderWithNoLengthsOnTheOtherRace",
                 {"Position after 4 furlongs", d("1"), "Lengths behind after 4 furlongs", d("0")},
                 true,
                 {}}));

TEST(CheckPositionTotals, NoTotalIsLargerThanTheField) {
    Notes notes;
    checkPositionTotals(45, 45, 20, notes);
    EXPECT_TRUE(notes.empty());
    checkPositionTotals(45, 46, 50, notes);
    EXPECT_EQ(
        notes,
        (Notes{
            "The total of all the 2nd call positions was typed 46, more than the 45 horses in the fields of those "
            "races: no position is larger than its field.",
            "The total of all the finish positions was typed 50, more than the 45 horses in the fields of those "
            "races: no position is larger than its field.",
        }));
}

TEST(CheckLayoff, OverAYear) {
    Notes notes;
    checkLayoff("06/15/93", 365, notes);
    EXPECT_TRUE(notes.empty());
    checkLayoff("06/14/93", 366, notes);
    EXPECT_EQ(notes, (Notes{"The last race date was typed 06/14/93: a layoff of 366 days is over a year; is the "
                            "year right?"}));
}

TEST(CheckAbilityRaceLength, TwoFurlongsOrMoreFromTheTarget) {
    struct Case {
        const char* length;
        const char* furlongs;
        int target;
        const char* note;  // empty for none
    };
    const Case cases[] = {
        {"5 furlongs", "5", 6, ""},
        {"7 furlongs", "7", 6, ""},
        {"1 mile", "8", 6,
         "The Ability Time race, 1 mile, is 2 furlongs or more longer than the 6 furlongs of a sprint's Ability "
         "Time: its time says less the farther it is carried."},
        {"6 1/2 furlongs", "6.5", 8, ""},
        {"6 furlongs", "6", 8,
         "The Ability Time race, 6 furlongs, is 2 furlongs or more shorter than the mile of a route's Ability "
         "Time: its time says less the farther it is carried."},
        {"1 3/16 miles", "9.5", 8, ""},
        {"1 1/4 miles", "10", 8,
         "The Ability Time race, 1 1/4 miles, is 2 furlongs or more longer than the mile of a route's Ability "
         "Time: its time says less the farther it is carried."},
    };
    for (const Case& c : cases) {
        Notes notes;
        checkAbilityRaceLength(c.length, d(c.furlongs), Decimal::fromInt(c.target), notes);
        EXPECT_EQ(notes, std::string(c.note).empty() ? Notes{} : Notes{c.note}) << c.length;
    }
}

}  // namespace
}  // namespace zeltran
