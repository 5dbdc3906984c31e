#pragma once
// The screen model on the terminal through curses: only the cells that
// changed since the last frame are drawn, into the top-left 80x25 of the
// terminal. A terminal smaller than that shows a notice instead.
#include <array>
#include <cstddef>
#include <cstdint>

#include "console/devices.hpp"
#include "console/screen.hpp"

namespace zeltran {

struct TerminalColours;

class CursesDisplay : public Display {
public:
    // Curses must be up (a TerminalSession) for the display's lifetime.
    // Without `colour` every cell is drawn in the terminal's own colours,
    // with no bold or reverse standing in for them.
    CursesDisplay(bool unicode, bool colour);

    void show(const Screen& screen) override;

    // The terminal has room for the whole screen.
    bool fits() const;
    // The terminal's contents are unknown (a new size, back from a stop):
    // draws everything again, or the notice while the terminal is too small.
    void redrawAll();

private:
    void paint();
    void paintNotice();
    void drawCell(int row, int col, const Cell& cell);
    short pairFor(const TerminalColours& colours);

    Screen model_;
    std::uint64_t shownGeneration_ = 0;
    bool shownAny_ = false;
    std::array<Cell, Screen::cellCount> drawn_{};
    bool drawnValid_ = false;
    bool noticeShown_ = false;
    bool unicode_;
    bool colour_;
    int colours_;
    std::array<short, std::size_t{16} * 16> pairs_{};
    short nextPair_ = 1;
};

}  // namespace zeltran
