#include <gtest/gtest.h>

#include "numbers/conversions.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::Session;

TEST(AnswerReader, BadNumberLeavesBlankLineThenRedoAndPromptAtColumnOne) {
    Session s;
    s.answer("abc").answer("7");
    std::int16_t value = 0;
    ASSERT_TRUE(s.run([&] {
        s.console.locate(5, 1);
        s.console.tabTo(24);
        value = s.console.askInteger(AnswerKey{"q"}, "Race number being handicapped");
    }));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(s.row(5), std::string(23, ' ') + "Race number being handicapped? abc");
    EXPECT_EQ(s.row(6), "");
    EXPECT_EQ(s.row(7), "Redo from start");
    EXPECT_EQ(s.row(8), "Race number being handicapped? 7");
    EXPECT_EQ(s.console.screen().cursorRow(), 9);
    EXPECT_EQ(s.console.screen().cursorCol(), 1);
}

TEST(AnswerReader, OutOfRangeIntegerSaysOverflowFirst) {
    Session s;
    s.answer("40000").answer("-3");
    std::int16_t value = 0;
    ASSERT_TRUE(s.run([&] { value = s.console.askInteger(AnswerKey{"q"}, "Number"); }));
    EXPECT_EQ(value, -3);
    EXPECT_EQ(s.row(1), "Number? 40000");
    EXPECT_EQ(s.row(2), "");
    EXPECT_EQ(s.row(3), "Overflow");
    EXPECT_EQ(s.row(4), "Redo from start");
    EXPECT_EQ(s.row(5), "Number? -3");
}

TEST(AnswerReader, AnswersByKind) {
    struct Case {
        const char* typed;
        int attempts;  // answers read until a good one (the last is always good)
        std::int16_t integer;
    };
    const Case cases[] = {
        {"", 1, 0},      {"3.5", 1, 4}, {"2.5", 1, 2},    {"-2.5", 1, -2},   {"12abc", 2, 1},
        {"12 34", 2, 1}, {"1,2", 2, 1}, {" 42  ", 1, 42}, {"\"17\"", 1, 17},
    };
    for (const Case& c : cases) {
        Session s;
        s.answer(c.typed).answer("1");
        std::int16_t value = -99;
        ASSERT_TRUE(s.run([&] { value = s.console.askInteger(AnswerKey{"q"}, "N"); })) << c.typed;
        EXPECT_EQ(value, c.integer) << c.typed;
        EXPECT_EQ(s.keys.unboundedWaits(), c.attempts) << c.typed;
    }
}

TEST(AnswerReader, TextAnswersWithQuotesAndCommas) {
    struct Case {
        const char* typed;
        bool good;
        const char* answer;
    };
    const Case cases[] = {
        {"Smith, Jr", false, ""}, {"\"Smith, Jr\"", true, "Smith, Jr"}, {"   abc   ", true, "abc"},
        {"", true, ""},           {"\"quoted\" more", false, ""},
    };
    for (const Case& c : cases) {
        Session s;
        s.answer(c.typed).answer("second");
        std::string value;
        ASSERT_TRUE(s.run([&] { value = s.console.askText(AnswerKey{"q"}, "Name of Horse"); }));
        EXPECT_EQ(value, c.good ? std::string(c.answer) : std::string("second")) << c.typed;
    }
}

TEST(AnswerReader, RealsAreHeldInSinglePrecision) {
    Session s;
    s.answer("112.3").answer("1e39").answer("2");
    float first = 0;
    float second = 0;
    ASSERT_TRUE(s.run([&] {
        first = s.console.askReal(AnswerKey{"q"}, "T");
        second = s.console.askReal(AnswerKey{"q"}, "T");
    }));
    EXPECT_EQ(first, 112.3f);
    EXPECT_EQ(second, 2.0f);
    EXPECT_EQ(s.row(2), "T? 1e39");
    EXPECT_EQ(s.row(4), "Overflow");
}

TEST(AnswerReader, PromptWithoutQuestionMark) {
    Session s;
    s.answer("RACES");
    std::string name;
    ASSERT_TRUE(s.run([&] { name = s.console.askText(AnswerKey{"q"}, "What file name do you want to use? ", false); }));
    EXPECT_EQ(name, "RACES");
    EXPECT_EQ(s.row(1), "What file name do you want to use? RACES");
}

TEST(LineEditing, BackspaceAndClearLine) {
    Session s;
    s.keys.type("abx\bc\n");
    s.keys.type("wrong\x15right\n");
    std::string first;
    std::string second;
    ASSERT_TRUE(s.run([&] {
        first = s.console.askText(AnswerKey{"q"}, "A");
        second = s.console.askText(AnswerKey{"q"}, "B");
    }));
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(second, "right");
    EXPECT_EQ(s.row(1), "A? abc");
    EXPECT_EQ(s.row(2), "B? right");
}

TEST(LineEditing, BackspaceAcrossTheWrapAndTheLengthLimit) {
    Session s;
    // 78 characters after the 2-character prompt fill the row; two more wrap.
    s.keys.type(std::string(80, 'a') + "\b\b\b" + "\n");
    s.keys.type(std::string(300, 'z') + "\n");
    std::string first;
    std::string second;
    ASSERT_TRUE(s.run([&] {
        first = s.console.askText(AnswerKey{"q"}, "", true);
        second = s.console.askText(AnswerKey{"q"}, "", true);
    }));
    EXPECT_EQ(first, std::string(77, 'a'));
    EXPECT_EQ(s.row(1), "? " + std::string(77, 'a'));
    EXPECT_EQ(s.row(2), "? " + std::string(78, 'z'));
    EXPECT_EQ(second.size(), 255u);
}

TEST(LineEditing, ControlKeysAreIgnoredWithoutEcho) {
    Session s;
    s.keys.type(
        "a\tb\x1b"
        "c\n");
    std::string value;
    ASSERT_TRUE(s.run([&] { value = s.console.askText(AnswerKey{"q"}, "X"); }));
    EXPECT_EQ(value, "abc");
    EXPECT_EQ(s.row(1), "X? abc");
}

// The questions the results dialogue can leave: the kept answer in
// brackets, Enter alone for it, Esc (and Enter alone when told) to leave;
// the handicapping dialogue's questions ignore Esc, as above.
TEST(LeavableQuestions, KeptAnswersAndTheWaysOut) {
    struct Case {
        const char* typed;
        std::optional<std::string> kept;
        bool enterLeaves;
        std::optional<std::string> text;    // askTextOrLeave
        std::optional<std::int16_t> whole;  // askIntegerOrLeave
        const char* row;
    };
    const Case cases[] = {
        {"7\n", {}, false, "7", 7, "N? 7"},
        {"\n", {}, false, "", 0, "N?"},
        {"\n", {}, true, {}, {}, "N?"},
        {"\n", "12", true, "12", 12, "N [12]?"},
        {"9\n", "12", false, "9", 9, "N [12]? 9"},
        {"\x1b", {}, false, {}, {}, "N?"},
        {"3\x1b", "12", false, {}, {}, "N [12]? 3"},
    };
    for (const Case& c : cases) {
        for (const bool integer : {false, true}) {
            Session s;
            s.keys.type(c.typed);
            const Leavable ways{c.kept, c.enterLeaves};
            std::optional<std::string> text;
            std::optional<std::int16_t> whole;
            ASSERT_TRUE(s.run([&] {
                if (integer) {
                    whole = s.console.askIntegerOrLeave(AnswerKey{"q"}, "N", ways);
                } else {
                    text = s.console.askTextOrLeave(AnswerKey{"q"}, "N", ways);
                }
            })) << c.typed;
            if (integer) {
                EXPECT_EQ(whole, c.whole) << c.typed;
            } else {
                EXPECT_EQ(text, c.text) << c.typed;
            }
            EXPECT_EQ(s.row(1), c.row) << c.typed;
            EXPECT_EQ(s.console.screen().cursorRow(), 2) << c.typed;
        }
    }
}

TEST(LeavableQuestions, ABadNumberIsAskedAgainWithItsKeptAnswer) {
    Session s;
    s.keys.type("abc\n\n");
    std::optional<std::int16_t> value;
    ASSERT_TRUE(s.run([&] { value = s.console.askIntegerOrLeave(AnswerKey{"q"}, "N", Leavable{"8", true}); }));
    EXPECT_EQ(value, 8);
    EXPECT_EQ(s.row(1), "N [8]? abc");
    EXPECT_EQ(s.row(3), "Redo from start");
    EXPECT_EQ(s.row(4), "N [8]?");
}

TEST(Pauses, KeyDuringTimedPauseEndsItAndStartsTheNextAnswer) {
    Session s;
    s.pressDuringPause('5').answer("2");
    std::int16_t value = 0;
    const auto start = s.clock.nowMs();
    ASSERT_TRUE(s.run([&] {
        s.console.pauseSeconds(3);
        value = s.console.askInteger(AnswerKey{"q"}, "N");
    }));
    EXPECT_LT(s.clock.nowMs() - start, 1000);
    EXPECT_EQ(value, 52);
}

TEST(Pauses, TimedPauseRunsItsLengthWithoutKeys) {
    Session s;
    const auto start = s.clock.nowMs();
    ASSERT_TRUE(s.run([&] { s.console.pauseSeconds(2); }));
    EXPECT_EQ(s.clock.nowMs() - start, 2000);
    ASSERT_EQ(s.keys.timedWaits().size(), 1u);
    EXPECT_FALSE(s.keys.timedWaits()[0].endedByKey);
}

TEST(Pauses, UnlimitedPauseIsNotEndedByAKeyAlreadyWaiting) {
    Session s;
    s.pressDuringPause('x');  // ends the timed pause, stays queued
    s.keys.type("y");         // pressed while the unlimited pause runs
    s.answer("");
    std::string answer;
    ASSERT_TRUE(s.run([&] {
        s.console.pauseSeconds(1);
        s.console.pauseSeconds(0);
        answer = s.console.askText(AnswerKey{"q"}, "Q");
    }));
    EXPECT_EQ(s.keys.unboundedWaits(), 2);  // the pause and the answer
    EXPECT_EQ(answer, "xy");
}

TEST(Pauses, UnlimitedPauseWithoutAnyKeyWaits) {
    Session s;
    EXPECT_FALSE(s.run([&] { s.console.pauseSeconds(0); }));
}

TEST(Pauses, DisplayPauseZeroWaitsAndThrowsTheKeysAway) {
    Session s;
    s.keys.type("abc");
    s.answer("d");
    std::string answer;
    ASSERT_TRUE(s.run([&] {
        s.console.displayPause(0);
        answer = s.console.askText(AnswerKey{"q"}, "Q");
    }));
    EXPECT_EQ(answer, "d");
}

TEST(Pauses, FlushAndWaitForKey) {
    Session s;
    s.pressDuringPause('a');
    s.keys.type("b");
    s.answer("c");
    std::string answer;
    ASSERT_TRUE(s.run([&] {
        s.console.pauseSeconds(5);  // 'a' ends it and stays queued
        s.console.flushKeys();
        s.console.waitForKey();  // reads and discards 'b'
        answer = s.console.askText(AnswerKey{"q"}, "Q");
    }));
    EXPECT_EQ(answer, "c");
}

TEST(Printing, TabToPastItsColumnStartsANewLine) {
    Session s;
    s.console.printText("0123456789012345");
    s.console.tabTo(10);
    s.console.printText("x");
    EXPECT_EQ(s.row(1), "0123456789012345");
    EXPECT_EQ(s.row(2), "         x");
    s.console.tabTo(10);  // cursor at 11: past
    s.console.printText("y");
    EXPECT_EQ(s.row(3), "         y");
    s.console.locate(5, 10);
    s.console.tabTo(10);  // already there: nothing printed
    s.console.printText("z");
    EXPECT_EQ(s.row(5), "         z");
}

TEST(Printing, IntegersAndFormatsThroughTheConsole) {
    Session s;
    s.console.printText("Layoff =");
    s.console.printInteger(14);
    s.console.printLine("days");
    s.console.printInteger(0);
    s.console.printInteger(-12);
    s.console.printUsing("+#.#", 0.25f);
    s.console.printUsing("\\  \\", "abcdef");
    EXPECT_EQ(s.row(1), "Layoff = 14 days");
    EXPECT_EQ(s.row(2), " 0 -12 +0.3abcd");
}

TEST(Printing, AskOnPromptRowWipesTheRowAndPausesFirst) {
    Session s;
    s.console.locate(18, 12);
    s.console.printText("Do you want to print a hard copy of these results (y/n)? y");
    s.answer("n");
    std::string answer;
    ASSERT_TRUE(s.run([&] {
        answer = s.console.askOnPromptRow(18, AnswerKey{"q"}, "Do you want to save a file with these results (y/n)");
    }));
    EXPECT_EQ(answer, "n");
    EXPECT_EQ(s.row(18), "           Do you want to save a file with these results (y/n)? n");
    ASSERT_EQ(s.keys.timedWaits().size(), 1u);
    EXPECT_EQ(s.keys.timedWaits()[0].lengthMs, 1000);
    EXPECT_EQ(s.console.screen().cursorRow(), 19);
}

TEST(YesNo, OnlyOneLetterCounts) {
    EXPECT_TRUE(isYes("Y"));
    EXPECT_TRUE(isYes("y"));
    EXPECT_FALSE(isYes("yes"));
    EXPECT_FALSE(isYes(""));
    EXPECT_TRUE(isNo("n"));
    EXPECT_TRUE(isNo("N"));
    EXPECT_FALSE(isNo("no"));
    EXPECT_FALSE(isNo(" "));
}

}  // namespace
}  // namespace zeltran
