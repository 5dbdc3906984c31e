#pragma once
// The 16 text colours on a terminal's colours. The text palette counts
// blue as 1 and red as 4; curses the other way round.
#include <cstdint>

namespace zeltran {

struct TerminalColours {
    short fg;  // curses colour numbers, -1 on a terminal without colour
    short bg;
    bool bold = false;     // bright foreground on an 8-colour terminal
    bool reverse = false;  // a coloured background without colour
    friend bool operator==(const TerminalColours&, const TerminalColours&) = default;
};

// `colours` is the number the terminal has (0 or 1 for none).
TerminalColours terminalColours(std::uint8_t fg, std::uint8_t bg, int colours);

}  // namespace zeltran
