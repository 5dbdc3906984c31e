#include "platform/terminal_glyphs.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <optional>
#include <utility>

#include "console/screen.hpp"

namespace zeltran {
namespace {

// The code point of the (at most three-byte) UTF-8 form the screen model
// gives a character, so the model's mapping stays the only one.
char32_t codePointOf(const std::string& utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    switch (utf8.size()) {
        case 1: return byte(0);
        case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        default: return '?';
    }
}

char lineDrawingLetter(std::uint8_t ch) {
    switch (ch) {
        case 176:
        case 177: return 'a';  // checker board
        case 178: return '0';  // solid block
        case 186: return 'x';
        case 187: return 'k';
        case 188: return 'j';
        case 200: return 'm';
        case 201: return 'l';
        case 205: return 'q';
        default: return 0;
    }
}

char asciiStandIn(std::uint8_t ch) {
    switch (lineDrawingLetter(ch)) {
        case 'a':
        case '0': return '#';
        case 'x': return '|';
        case 'q': return '=';
        case 'k':
        case 'j':
        case 'm':
        case 'l': return '+';
        default: return ch >= 32 && ch < 127 ? static_cast<char>(ch) : '?';
    }
}

}  // namespace

bool utf8Locale() {
    // The character set is all the output needs; the rest of the locale
    // would only cost start-up time.
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

Glyph terminalGlyph(std::uint8_t ch, bool unicode) {
    if (unicode) return {codePointOf(cp437ToUtf8(ch))};
    if (const char letter = lineDrawingLetter(ch)) return {static_cast<char32_t>(letter), true};
    return {static_cast<char32_t>(asciiStandIn(ch))};
}

std::string screenTranscript(const Screen& screen, bool unicode, const TranscriptColours& colours) {
    std::string text;
    std::size_t kept = 0;  // length up to the last row with text
    for (int r = 1; r <= Screen::rows; ++r) {
        std::string line;
        std::size_t used = 0;
        std::optional<std::size_t> firstColour;
        std::optional<std::pair<std::uint8_t, std::uint8_t>> pair;
        for (int c = 1; c <= Screen::cols; ++c) {
            const Cell& cell = screen.at(r, c);
            if (colours.set && pair != std::pair(cell.fg, cell.bg)) {
                pair = {cell.fg, cell.bg};
                if (!firstColour) firstColour = line.size();
                line += colours.set(cell.fg, cell.bg);
            }
            line += unicode ? cp437ToUtf8(cell.ch) : std::string(1, asciiStandIn(cell.ch));
            if (cell.ch != ' ') used = line.size();
        }
        line.resize(used);
        if (firstColour && *firstColour < used) line += colours.reset;
        text += line;
        text += '\n';
        if (used > 0) kept = text.size();
    }
    text.resize(kept);
    return text;
}

}  // namespace zeltran
