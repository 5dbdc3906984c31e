#pragma once
// How the code page 437 characters of the screen appear on a terminal:
// their Unicode forms where the locale is UTF-8, line drawing elsewhere.
#include <cstdint>
#include <functional>
#include <string>

namespace zeltran {

class Screen;

struct Glyph {
    char32_t ch;
    // `ch` is a VT100 line-drawing letter, drawn in the alternate set.
    bool lineDrawing = false;
    friend bool operator==(const Glyph&, const Glyph&) = default;
};

Glyph terminalGlyph(std::uint8_t ch, bool unicode);

// Whether the character set of the locale the environment names (LC_ALL,
// LC_CTYPE, LANG) is UTF-8, so that the terminal shows Unicode; the
// program's LC_CTYPE is set from the environment.
bool utf8Locale();

// How a transcript shows the screen's colours: the bytes that set a text
// colour pair (foreground, background), and those that put the terminal's
// own colours back. No `set`: no colours.
struct TranscriptColours {
    std::function<std::string(std::uint8_t fg, std::uint8_t bg)> set;
    std::string reset;
};

// The screen's rows as plain lines for the terminal once the program has
// left it: trailing blanks and trailing blank rows dropped, each row ended
// by a line feed. Without Unicode, box characters become ASCII. With
// colours, each row's cells keep theirs up to its last character, and the
// terminal's own come back before its line feed.
std::string screenTranscript(const Screen& screen, bool unicode, const TranscriptColours& colours = {});

}  // namespace zeltran
