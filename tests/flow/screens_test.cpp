#include <gtest/gtest.h>

#include <string>

#include "flow/screens.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::matchesGolden;
using test::Session;

void expectColours(const Screen& screen, int row, int col, int fg, int bg) {
    EXPECT_EQ(screen.at(row, col).fg, fg) << "row " << row << " col " << col;
    EXPECT_EQ(screen.at(row, col).bg, bg) << "row " << row << " col " << col;
}

// The title screen up to its wait for a key, on a cleared screen as at
// start-up; false while it still waits.
bool titleScreen(Session& s) {
    s.console.clearScreen();
    return s.run([&] { showTitleScreen(s.console); });
}

TEST(TitleScreen, WaitsForAKeyWithTheWholeTitleShown) {
    Session s;
    ASSERT_FALSE(titleScreen(s));
    const Screen& shown = s.display.frames().back();
    EXPECT_TRUE(matchesGolden(shown, "title_screen"));
    EXPECT_EQ(shown.cursorRow(), 20);
    EXPECT_EQ(shown.cursorCol(), 65);

    // The box is bright white on red, corner to corner; beside it the
    // screen keeps the colours it was cleared with.
    for (const int row : {1, 3, 8}) {
        expectColours(shown, row, 21, brightWhite, red);
        expectColours(shown, row, 57, brightWhite, red);
        expectColours(shown, row, 20, white, black);
        expectColours(shown, row, 58, white, black);
    }
    expectColours(shown, 11, 29, lightRed, black);  // the version line
    expectColours(shown, 23, 18, lightRed, black);  // "Press any key..."
    EXPECT_EQ(shown.at(1, 21).ch, 201);
    EXPECT_EQ(shown.at(8, 57).ch, 188);
}

TEST(TitleScreen, BuildsUpOverTwoPausesOfTwoSeconds) {
    Session s;
    ASSERT_FALSE(titleScreen(s));
    const auto& waits = s.keys.timedWaits();
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].lengthMs, 2000);
    EXPECT_EQ(waits[1].lengthMs, 2000);

    const auto& frames = s.display.frames();
    ASSERT_EQ(frames.size(), 3u);  // the two pauses and the wait for a key
    EXPECT_EQ(frames[0].rowText(3).substr(20, 37), "\xBA           Z E L T R A N           \xBA");
    EXPECT_EQ(frames[0].rowText(11), std::string(80, ' '));
    EXPECT_NE(frames[1].rowText(11).find("***  Version 3.0  ***"), std::string::npos);
    EXPECT_EQ(frames[1].rowText(23), std::string(80, ' '));
}

TEST(TitleScreen, KeysPressedDuringThePausesDoNotSkipTheWait) {
    Session s;
    s.pressDuringPause('a').pressDuringPause('b');
    ASSERT_FALSE(titleScreen(s));  // both keys thrown away, still waiting
    const auto& waits = s.keys.timedWaits();
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_TRUE(waits[0].endedByKey);
    EXPECT_TRUE(waits[1].endedByKey);
    EXPECT_TRUE(matchesGolden(s.display.frames().back(), "title_screen"));
}

TEST(TitleScreen, OneKeyEndsItWithAClearedScreen) {
    Session s;
    s.pressDuringPause('a');
    s.keys.type("x");
    s.keys.type("y");
    ASSERT_TRUE(titleScreen(s));
    EXPECT_EQ(s.text(), std::string(24, '\n'));
    EXPECT_EQ(s.console.screen().cursorRow(), 1);
    EXPECT_EQ(s.console.screen().cursorCol(), 1);
    EXPECT_FALSE(s.keys.exhausted());  // only the one key was read
}

TEST(BannerFrame, FramesTheDialogueArea) {
    Session s;
    drawBannerFrame(s.console);
    const Screen& screen = s.console.screen();
    EXPECT_TRUE(matchesGolden(screen, "banner_frame"));
    EXPECT_EQ(screen.viewTop(), 5);
    EXPECT_EQ(screen.viewBottom(), 19);
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorCol(), 1);
    EXPECT_EQ(screen.foreground(), brightWhite);
    EXPECT_EQ(screen.background(), black);

    // Every framed row fills all 80 columns: nothing ran on to the next row.
    for (const int row : {1, 2, 3, 21, 22, 23}) {
        EXPECT_NE(screen.at(row, 1).ch, ' ') << row;
        EXPECT_NE(screen.at(row, 80).ch, ' ') << row;
    }
    // Frame light red, titles bright white, exactly over their own text.
    expectColours(screen, 1, 1, lightRed, black);
    expectColours(screen, 2, 22, lightRed, black);
    expectColours(screen, 2, 23, brightWhite, black);
    expectColours(screen, 2, 58, brightWhite, black);
    expectColours(screen, 2, 59, lightRed, black);
    expectColours(screen, 2, 80, lightRed, black);
    expectColours(screen, 22, 33, lightRed, black);
    expectColours(screen, 22, 34, brightWhite, black);
    expectColours(screen, 22, 48, brightWhite, black);
    expectColours(screen, 22, 49, lightRed, black);
    expectColours(screen, 23, 80, lightRed, black);
    EXPECT_EQ(screen.at(2, 2).ch, 176);
    EXPECT_EQ(screen.at(21, 1).ch, 201);
    EXPECT_EQ(screen.at(23, 80).ch, 188);
}

TEST(BannerFrame, RedrawnOverAFullScreenLooksTheSame) {
    Session s;
    drawBannerFrame(s.console);
    s.console.resetViewport();  // as a long results table leaves it
    for (int i = 0; i < 30; ++i) s.console.printLine(std::string(80, 'x'));
    s.console.locate(12, 40);
    drawBannerFrame(s.console);
    EXPECT_TRUE(matchesGolden(s.console.screen(), "banner_frame"));
    EXPECT_EQ(s.console.screen().viewTop(), 5);
    EXPECT_EQ(s.console.screen().cursorRow(), 5);
}

TEST(BannerFrame, DialogueTextStaysInsideTheFrame) {
    Session s;
    drawBannerFrame(s.console);
    const Screen framed = s.console.screen();
    for (int i = 1; i <= 40; ++i) s.console.printLine("line " + std::to_string(i) + std::string(70, '-'));
    s.console.printText(std::string(200, '#'));  // wraps at column 80, inside the viewport
    s.console.printLine();

    const Screen& screen = s.console.screen();
    for (const int row : {1, 2, 3, 4, 20, 21, 22, 23, 24, 25}) {
        for (int col = 1; col <= Screen::cols; ++col) {
            ASSERT_EQ(screen.at(row, col), framed.at(row, col)) << "row " << row << " col " << col;
        }
    }
    EXPECT_EQ(s.row(5).substr(0, 7), "line 30");
    EXPECT_EQ(s.row(18), std::string(40, '#'));
    EXPECT_EQ(s.row(19), "");

    s.console.clearViewport();
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int col = 1; col <= Screen::cols; ++col) {
            ASSERT_EQ(screen.at(row, col), framed.at(row, col)) << "row " << row << " col " << col;
        }
    }
}

TEST(Farewell, ThanksOnTheFourthRow) {
    Session s;
    s.console.clearScreen();
    showFarewell(s.console);
    const Screen& screen = s.console.screen();
    EXPECT_TRUE(matchesGolden(screen, "farewell"));
    expectColours(screen, 4, 10, lightRed, black);
    expectColours(screen, 4, 30, lightRed, black);
    expectColours(screen, 4, 31, brightWhite, black);
    expectColours(screen, 4, 63, brightWhite, black);
    EXPECT_EQ(screen.cursorRow(), 7);
    EXPECT_EQ(screen.foreground(), lightRed);
}

}  // namespace
}  // namespace zeltran
