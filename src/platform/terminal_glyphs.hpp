#pragma once
// How the code page 437 characters of the screen appear on a terminal:
// their Unicode forms where the locale is UTF-8, line drawing elsewhere.
#include <cstdint>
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

// The screen's rows as plain lines for the terminal once the program has
// left it: trailing blanks and trailing blank rows dropped, each row ended
// by a line feed. Without Unicode, box characters become ASCII.
std::string screenTranscript(const Screen& screen, bool unicode);

}  // namespace zeltran
