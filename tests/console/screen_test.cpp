#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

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

namespace zeltran {
namespace {

// The same steps on three screens: one that keeps its cells and is written
// a byte at a time, one written a text at a time, and one that discards its
// cells. The texts write the same cells as the bytes; the cursor and the
// viewport move alike on all three; the discarding one stays blank.
TEST(Screen, TextsWriteAsTheirBytesAndADiscardingScreenMovesItsCursorAlike) {
    Screen bytes;
    Screen texts;
    Screen discarding(Screen::Cells::discarded);
    EXPECT_TRUE(bytes.keepsCells());
    EXPECT_FALSE(discarding.keepsCells());
    const auto cursor = [](const Screen& s) {
        return std::array{s.cursorRow(), s.cursorCol(), s.viewTop(), s.viewBottom()};
    };
    const auto sameCells = [](const Screen& a, const Screen& b) {
        for (int r = 1; r <= Screen::rows; ++r)
            for (int c = 1; c <= Screen::cols; ++c)
                if (!(a.at(r, c) == b.at(r, c))) return false;
        return true;
    };
    std::mt19937 random(27);
    for (int step = 0; step < 20000; ++step) {
        const auto pick = random() % 16;
        if (pick < 8) {
            // Up to three rows and a bit: wraps, a full row, a pending wrap.
            std::string text(random() % 250, ' ');
            for (char& c : text) c = static_cast<char>('!' + random() % 90);
            for (const char c : text) bytes.put(static_cast<std::uint8_t>(c));
            texts.put(text);
            discarding.put(text);
        } else if (pick < 11) {
            for (Screen* s : {&bytes, &texts, &discarding}) s->newLine();
        } else if (pick < 13) {
            const int row = 1 + static_cast<int>(random() % 25);
            const int col = 1 + static_cast<int>(random() % 80);
            for (Screen* s : {&bytes, &texts, &discarding}) s->locate(row, col);
        } else if (pick == 13) {
            const int top = 1 + static_cast<int>(random() % 25);
            const int bottom = top + static_cast<int>(random() % static_cast<unsigned>(26 - top));
            for (Screen* s : {&bytes, &texts, &discarding}) s->setViewport(top, bottom);
        } else if (pick == 14) {
            const auto fg = static_cast<std::uint8_t>(random() % 16);
            for (Screen* s : {&bytes, &texts, &discarding}) s->setColor(fg, black);
        } else {
            const bool whole = random() % 2 == 0;
            for (Screen* s : {&bytes, &texts, &discarding}) whole ? s->clearScreen() : s->clearViewport();
        }
        ASSERT_EQ(cursor(texts), cursor(bytes)) << "step " << step;
        ASSERT_EQ(cursor(discarding), cursor(bytes)) << "step " << step;
        if (step % 50 == 0) {
            ASSERT_TRUE(sameCells(texts, bytes)) << "step " << step;
        }
    }
    EXPECT_TRUE(sameCells(texts, bytes));
    EXPECT_NE(bytes.toText().find_first_not_of(" \n"), std::string::npos);
    EXPECT_EQ(discarding.toText(), Screen().toText());
}

}  // namespace
}  // namespace zeltran
