#include "platform/curses_display.hpp"

#include <curses.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal_glyphs.hpp"
#include "platform/terminal_palette.hpp"

namespace zeltran {
namespace {

// A line of the notice, broken into lines of at most `width` characters at blanks.
std::vector<std::string> wrapped(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

CursesDisplay::CursesDisplay(bool unicode, bool colour)
    : unicode_(unicode), colour_(colour), colours_(colour && has_colors() ? COLORS : 0) {}

bool CursesDisplay::fits() const { return LINES >= Screen::rows && COLS >= Screen::cols; }

void CursesDisplay::show(const Screen& screen) {
    if (shownAny_ && screen.generation() == shownGeneration_) return;
    model_ = screen;
    shownGeneration_ = screen.generation();
    shownAny_ = true;
    if (fits()) {
        paint();
    } else if (!noticeShown_) {
        paintNotice();
    }
}

void CursesDisplay::redrawAll() {
    drawnValid_ = false;
    noticeShown_ = false;
    werase(stdscr);
    clearok(curscr, TRUE);
    if (fits()) {
        paint();
    } else {
        paintNotice();
    }
}

void CursesDisplay::paint() {
    if (noticeShown_) {
        werase(stdscr);
        noticeShown_ = false;
        drawnValid_ = false;
    }
    for (int r = 1; r <= Screen::rows; ++r) {
        const Cell* drawnRow = &drawn_[Screen::index(r, 1)];
        if (drawnValid_ && std::equal(drawnRow, drawnRow + Screen::cols, &model_.at(r, 1))) continue;
        for (int c = 1; c <= Screen::cols; ++c) {
            const Cell& cell = model_.at(r, c);
            Cell& drawn = drawn_[Screen::index(r, c)];
            if (drawnValid_ && drawn == cell) continue;
            drawCell(r, c, cell);
            drawn = cell;
        }
    }
    drawnValid_ = true;
    // A full row waiting to wrap keeps the cursor in its last column.
    wmove(stdscr, model_.cursorRow() - 1, std::min(model_.cursorCol(), Screen::cols) - 1);
    wnoutrefresh(stdscr);
    doupdate();
}

void CursesDisplay::paintNotice() {
    werase(stdscr);
    const std::string notice[] = {
        "Please make the terminal at least 80 columns by 25 rows.",
        "It is now " + std::to_string(COLS) + " columns by " + std::to_string(LINES) + " rows.",
    };
    int row = 0;
    for (const std::string& paragraph : notice) {
        for (const std::string& line : wrapped(paragraph, std::max(COLS, 1))) {
            if (row < LINES) mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
        }
    }
    wnoutrefresh(stdscr);
    doupdate();
    noticeShown_ = true;
}

void CursesDisplay::drawCell(int row, int col, const Cell& cell) {
    const TerminalColours colours = terminalColours(cell.fg, cell.bg, colours_);
    const Glyph glyph = terminalGlyph(cell.ch, unicode_);
    attr_t attrs = A_NORMAL;
    if (colour_ && colours.bold) attrs |= A_BOLD;
    if (colour_ && colours.reverse) attrs |= A_REVERSE;
    if (glyph.lineDrawing) attrs |= A_ALTCHARSET;
    const wchar_t text[2] = {static_cast<wchar_t>(glyph.ch), L'\0'};
    cchar_t drawn{};
    setcchar(&drawn, text, attrs, pairFor(colours), nullptr);
    // Not advancing the cursor: the bottom-right cell draws like any other.
    mvwadd_wchnstr(stdscr, row - 1, col - 1, &drawn, 1);
}

short CursesDisplay::pairFor(const TerminalColours& colours) {
    if (colours.fg < 0 || colours.bg < 0) return 0;
    // Pair 0 holds bright white on black where there are 16 colours.
    if (colours_ >= 16 && colours.fg == COLOR_WHITE + 8 && colours.bg == COLOR_BLACK) return 0;
    short& pair = pairs_[static_cast<std::size_t>(colours.fg * 16 + colours.bg)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        init_pair(nextPair_, colours.fg, colours.bg);
        pair = nextPair_++;
    }
    return pair;
}

}  // namespace zeltran
