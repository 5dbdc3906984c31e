#include <gtest/gtest.h>

#include "console/screen.hpp"
#include "support/screen_text.hpp"

namespace zeltran {
namespace {

TEST(Screen, FullRowEndedByNewLineTakesOneRow) {
    Screen s;
    test::putText(s, std::string(80, 'x'));
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorCol(), 81);  // wrap pending
    s.newLine();
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(s.cursorCol(), 1);
    s.put('y');
    EXPECT_EQ(s.rowText(2)[0], 'y');
}

TEST(Screen, Eighty_firstCharacterWrapsToNextRow) {
    Screen s;
    test::putText(s, std::string(81, 'x'));
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(s.cursorCol(), 2);
}

TEST(Screen, ViewportScrollsInsideItselfAndLeavesOtherRows) {
    Screen s;
    s.locate(1, 1);
    test::putText(s, "frame top");
    s.locate(25, 1);
    test::putText(s, "frame bottom");
    s.setViewport(5, 19);
    s.clearViewport();
    for (int i = 1; i <= 20; ++i) {
        test::putText(s, "line " + std::to_string(i));
        s.newLine();
    }
    EXPECT_EQ(s.rowText(1).substr(0, 9), "frame top");
    EXPECT_EQ(s.rowText(25).substr(0, 12), "frame bottom");
    EXPECT_EQ(s.rowText(4), std::string(80, ' '));
    // 20 lines and the empty line after them in 15 rows: lines 7 to 20 remain.
    EXPECT_EQ(s.rowText(5).substr(0, 6), "line 7");
    EXPECT_EQ(s.rowText(18).substr(0, 7), "line 20");
    EXPECT_EQ(s.rowText(19), std::string(80, ' '));
    EXPECT_EQ(s.rowText(20), std::string(80, ' '));
    EXPECT_EQ(s.cursorRow(), 19);
}

TEST(Screen, ClearsFillWithTheCurrentBackground) {
    Screen s;
    s.setColor(brightWhite, red);
    s.clearScreen();
    EXPECT_EQ(s.at(12, 40).bg, red);
    s.setViewport(5, 19);
    s.setColor(brightWhite, black);
    s.clearViewport();
    EXPECT_EQ(s.at(4, 1).bg, red);
    EXPECT_EQ(s.at(5, 1).bg, black);
    EXPECT_EQ(s.at(19, 80).bg, black);
    EXPECT_EQ(s.at(20, 1).bg, red);
    EXPECT_EQ(s.cursorRow(), 5);
}

TEST(Screen, TextShowsBoxCharactersAsUnicode) {
    Screen s;
    s.put(201);
    s.put(205);
    s.put(187);
    s.put(176);
    EXPECT_EQ(s.toText().substr(0, 12), "\u2554\u2550\u2557\u2591");
}

}  // namespace
}  // namespace zeltran
