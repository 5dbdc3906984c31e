// The pure parts of the terminal backend: colours, glyphs, keys, and the
// text left behind when the program ends.
#include <curses.h>
#include <gtest/gtest.h>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "platform/terminal_glyphs.hpp"
#include "platform/terminal_key_map.hpp"
#include "platform/terminal_palette.hpp"
#include "support/screen_text.hpp"

namespace zeltran {
namespace {

TEST(TerminalPalette, TextColoursMeetTheirCursesColours) {
    const struct {
        std::uint8_t fg, bg;
        int colours;
        TerminalColours expected;
    } cases[] = {
        // The text palette's order differs from curses': blue 1, red 4, brown 6.
        {blue, black, 16, {COLOR_BLUE, COLOR_BLACK}},
        {red, black, 16, {COLOR_RED, COLOR_BLACK}},
        {cyan, black, 16, {COLOR_CYAN, COLOR_BLACK}},
        {brown, black, 16, {COLOR_YELLOW, COLOR_BLACK}},
        {green, magenta, 16, {COLOR_GREEN, COLOR_MAGENTA}},
        {brightWhite, red, 16, {COLOR_WHITE + 8, COLOR_RED}},
        {lightRed, black, 256, {COLOR_RED + 8, COLOR_BLACK}},
        {yellow, lightBlue, 16, {COLOR_YELLOW + 8, COLOR_BLUE + 8}},
        {grey, white, 16, {COLOR_BLACK + 8, COLOR_WHITE}},
        // Eight colours: a bright foreground is bold, a bright background plain.
        {lightRed, black, 8, {COLOR_RED, COLOR_BLACK, true}},
        {brightWhite, red, 8, {COLOR_WHITE, COLOR_RED, true}},
        {white, lightBlue, 8, {COLOR_WHITE, COLOR_BLUE}},
        {red, black, 8, {COLOR_RED, COLOR_BLACK}},
        // No colour at all: bold for bright, reverse for a coloured background.
        {brightWhite, black, 0, {-1, -1, true, false}},
        {white, red, 0, {-1, -1, false, true}},
        {white, black, 2, {-1, -1, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fg " << int(c.fg) << " bg " << int(c.bg) << " colours " << c.colours);
        EXPECT_EQ(terminalColours(c.fg, c.bg, c.colours), c.expected);
    }
}

TEST(TerminalGlyphs, BoxCharactersAreUnicodeOrLineDrawing) {
    const struct {
        std::uint8_t ch;
        char32_t unicode;
        Glyph fallback;
    } cases[] = {
        {176, U'\u2591', {U'a', true}},
        {186, U'\u2551', {U'x', true}},
        {187, U'\u2557', {U'k', true}},
        {188, U'\u255D', {U'j', true}},
        {200, U'\u255A', {U'm', true}},
        {201, U'\u2554', {U'l', true}},
        {205, U'\u2550', {U'q', true}},
        {'A', U'A', {U'A'}},
        {' ', U' ', {U' '}},
        {'~', U'~', {U'~'}},
        {7, U'?', {U'?'}},
        {250, U'?', {U'?'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ch));
        EXPECT_EQ(terminalGlyph(c.ch, true), Glyph{c.unicode});
        EXPECT_EQ(terminalGlyph(c.ch, false), c.fallback);
    }
}

TEST(TerminalKeyMap, CharactersAndKeyCodes) {
    const struct {
        int byte;
        std::optional<int> key;         // in an 8-bit locale
        std::optional<int> unicodeKey;  // in a UTF-8 one
    } bytes[] = {
        {'\r', keyEnter, keyEnter},
        {'\n', keyEnter, keyEnter},
        {127, keyBackspace, keyBackspace},
        {8, keyBackspace, keyBackspace},
        {21, keyClearLine, keyClearLine},
        {'a', 'a', 'a'},
        {' ', ' ', ' '},
        {'~', '~', '~'},
        {'"', '"', '"'},
        {27, 27, 27},
        {9, 9, 9},
        // A character beyond ASCII is one unusable key: its first byte.
        {0xC3, keyOther, keyOther},
        {0xE2, keyOther, keyOther},
        {0xA9, keyOther, std::nullopt},
        {0x80, keyOther, std::nullopt},
        {0xBF, keyOther, std::nullopt},
        // Never part of UTF-8.
        {0xFF, keyOther, keyOther},
        {0xC0, keyOther, keyOther},
    };
    for (const auto& c : bytes) {
        EXPECT_EQ(keyForByte(c.byte, false), c.key) << c.byte;
        EXPECT_EQ(keyForByte(c.byte, true), c.unicodeKey) << c.byte;
    }

    EXPECT_EQ(keyForCursesCode(KEY_ENTER), keyEnter);
    EXPECT_EQ(keyForCursesCode(KEY_BACKSPACE), keyBackspace);
    EXPECT_EQ(keyForCursesCode(KEY_RESIZE), std::nullopt);
    for (const int code : {KEY_UP, KEY_F(1), KEY_DC, KEY_HOME}) {
        const std::optional<int> key = keyForCursesCode(code);
        ASSERT_TRUE(key);
        EXPECT_GE(*key, keyOther) << code;
    }
}

class ScreenTranscript : public testing::Test {
protected:
    Screen screen;
};

TEST_F(ScreenTranscript, KeepsLeadingRowsAndDropsTrailingBlanks) {
    screen.locate(4, 10);
    test::putText(screen, "Thanks for using the ZELTRAN Thoroughbred Handicapper.");
    screen.locate(6, 1);
    test::putText(screen, "   ");
    EXPECT_EQ(screenTranscript(screen, true),
              "\n\n\n         Thanks for using the ZELTRAN Thoroughbred Handicapper.\n");
}

TEST_F(ScreenTranscript, EmptyScreenLeavesNothing) { EXPECT_EQ(screenTranscript(screen, true), ""); }

TEST_F(ScreenTranscript, BoxCharactersAsUnicodeOrAscii) {
    test::putText(screen, "\xC9\xCD\xBB");
    screen.locate(2, 1);
    test::putText(screen, "\xBA\xB0\xBA");
    screen.locate(3, 1);
    test::putText(screen, "\xC8\xCD\xBC");
    EXPECT_EQ(screenTranscript(screen, true), "╔═╗\n║░║\n╚═╝\n");
    EXPECT_EQ(screenTranscript(screen, false), "+=+\n|#|\n+=+\n");
}

// Each row in its colours up to its last character, then the terminal's
// own; a blank row gets none.
TEST_F(ScreenTranscript, ColoursUpToTheLastCharacterOfEachRowThenTheTerminalsOwn) {
    const TranscriptColours colours{
        [](std::uint8_t fg, std::uint8_t bg) { return "<" + std::to_string(fg) + "," + std::to_string(bg) + ">"; },
        "<>"};
    screen.setColor(lightRed, black);
    screen.locate(2, 3);
    test::putText(screen, "Thanks ");
    screen.setColor(brightWhite, black);
    test::putText(screen, "ZELTRAN");
    screen.setColor(lightRed, red);
    test::putText(screen, "   ");
    screen.locate(4, 1);
    test::putText(screen, "x");
    EXPECT_EQ(screenTranscript(screen, true, colours), "\n<7,0>  <12,0>Thanks <15,0>ZELTRAN<>\n\n<12,4>x<>\n");
    EXPECT_EQ(screenTranscript(screen, true), "\n  Thanks ZELTRAN\n\nx\n");
}

TEST_F(ScreenTranscript, FullRowKeepsAllEightyColumns) {
    test::putText(screen, std::string(80, 'x'));
    EXPECT_EQ(screenTranscript(screen, false), std::string(80, 'x') + "\n");
}

}  // namespace
}  // namespace zeltran
