#include "platform/terminal_palette.hpp"

#include <curses.h>

namespace zeltran {
namespace {

// Text palette 0-7 in its order: black, blue, green, cyan, red, magenta,
// brown, white.
constexpr short baseColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

TerminalColours terminalColours(std::uint8_t fg, std::uint8_t bg, int colours) {
    const short fgBase = baseColour[fg & 7];
    const short bgBase = baseColour[bg & 7];
    const bool fgBright = (fg & 8) != 0;
    const bool bgBright = (bg & 8) != 0;
    if (colours >= 16)
        return {static_cast<short>(fgBase + (fgBright ? 8 : 0)), static_cast<short>(bgBase + (bgBright ? 8 : 0))};
    if (colours >= 8) return {fgBase, bgBase, fgBright};
    return {-1, -1, fgBright, bgBase != COLOR_BLACK};
}

}  // namespace zeltran
