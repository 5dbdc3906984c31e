#pragma once
// The 25x80 text screen as the program sees it: code page 437 bytes with
// colours, one cursor and a viewport of whole rows that scrolls inside
// itself. Displays only render it; tests read it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeltran {

// The standard 16-colour text palette.
// clang-format off
enum Colour : std::uint8_t {
    black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6, white = 7,
    grey = 8, lightBlue = 9, lightGreen = 10, lightCyan = 11, lightRed = 12,
    lightMagenta = 13, yellow = 14, brightWhite = 15,
};
// clang-format on

struct Cell {
    std::uint8_t ch = ' ';  // code page 437
    std::uint8_t fg = white;
    std::uint8_t bg = black;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;
    static constexpr std::size_t cellCount = std::size_t{rows} * cols;

    // Whether the cells are kept, or only the cursor and the viewport: a
    // screen nobody will see moves its cursor as any other, and no more.
    enum class Cells { kept, discarded };

    explicit Screen(Cells cells = Cells::kept);

    bool keepsCells() const { return cells_ == Cells::kept; }

    // Rows and columns count from 1. A screen that discards its cells
    // reads as blank.
    const Cell& at(int row, int col) const { return grid_[index(row, col)]; }
    int cursorRow() const { return row_; }
    // The column the next character goes to; 81 after a full row whose
    // wrap is still pending.
    int cursorCol() const { return col_; }
    int viewTop() const { return top_; }
    int viewBottom() const { return bottom_; }
    std::uint8_t foreground() const { return fg_; }
    std::uint8_t background() const { return bg_; }

    void setColor(std::uint8_t fg, std::uint8_t bg);
    void setViewport(int top, int bottom);
    void resetViewport();
    void clearScreen();
    void clearViewport();
    void locate(int row, int col);

    // One character at the cursor. The wrap after column 80 waits for the
    // next character, so a full row ended by newLine takes one row.
    void put(std::uint8_t ch);
    // Each byte of the text so, a row at a time.
    void put(std::string_view text);
    // Column 1 of the next row; the viewport scrolls up at its bottom row.
    void newLine();

    // Text of one row (80 characters, code page 437 bytes as they are).
    std::string rowText(int row) const;
    // Every row, trailing blanks cut, joined by '\n'; box characters are
    // shown as their Unicode forms.
    std::string toText() const;

    // Where a row and column sit in a row-by-row array of every cell.
    static std::size_t index(int row, int col) {
        return static_cast<std::size_t>(row - 1) * std::size_t{cols} + static_cast<std::size_t>(col - 1);
    }

    // Bumped by every change, so a display can tell whether to redraw.
    std::uint64_t generation() const { return generation_; }

private:
    void clearRows(int first, int last);
    void scrollUp();

    std::array<Cell, cellCount> grid_{};
    Cells cells_;
    int row_ = 1;
    int col_ = 1;
    int top_ = 1;
    int bottom_ = rows;
    std::uint8_t fg_ = white;
    std::uint8_t bg_ = black;
    std::uint64_t generation_ = 0;
};

// UTF-8 form of a code page 437 byte (the characters this system uses and
// plain ASCII; anything else shows as itself when printable, else '?').
std::string cp437ToUtf8(std::uint8_t ch);

}  // namespace zeltran
