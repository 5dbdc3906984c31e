#include "console/screen.hpp"

#include <algorithm>

namespace zeltran {

// Blank either way: one that discards its cells reads as a cleared screen.
Screen::Screen(Cells cells) : cells_(cells) {
    grid_.fill(Cell{' ', fg_, bg_});
    ++generation_;
}

void Screen::setColor(std::uint8_t fg, std::uint8_t bg) {
    fg_ = fg & 15;
    bg_ = bg & 15;
}

void Screen::setViewport(int top, int bottom) {
    top = std::clamp(top, 1, rows);
    bottom = std::clamp(bottom, top, rows);
    top_ = top;
    bottom_ = bottom;
    row_ = top_;
    col_ = 1;
    ++generation_;
}

void Screen::resetViewport() { setViewport(1, rows); }

void Screen::clearScreen() {
    clearRows(1, rows);
    row_ = 1;
    col_ = 1;
}

void Screen::clearViewport() {
    clearRows(top_, bottom_);
    row_ = top_;
    col_ = 1;
}

void Screen::locate(int row, int col) {
    row_ = std::clamp(row, 1, rows);
    col_ = std::clamp(col, 1, cols);
    ++generation_;
}

void Screen::put(std::uint8_t ch) {
    if (col_ > cols) newLine();
    if (cells_ == Cells::kept) grid_[index(row_, col_)] = Cell{ch, fg_, bg_};
    ++col_;
    ++generation_;
}

void Screen::put(std::string_view text) {
    if (text.empty()) return;  // no change
    while (!text.empty()) {
        if (col_ > cols) newLine();
        const std::size_t room = std::min(text.size(), static_cast<std::size_t>(cols + 1 - col_));
        if (cells_ == Cells::kept) {
            Cell* cell = &grid_[index(row_, col_)];
            for (std::size_t i = 0; i < room; ++i) cell[i] = Cell{static_cast<std::uint8_t>(text[i]), fg_, bg_};
        }
        col_ += static_cast<int>(room);
        text.remove_prefix(room);
    }
    ++generation_;
}

void Screen::newLine() {
    col_ = 1;
    if (row_ == bottom_) {
        scrollUp();
    } else if (row_ < rows) {
        ++row_;
    }
    ++generation_;
}

void Screen::scrollUp() {
    if (cells_ == Cells::discarded) return;
    for (int r = top_; r < bottom_; ++r) std::copy_n(&grid_[index(r + 1, 1)], cols, &grid_[index(r, 1)]);
    clearRows(bottom_, bottom_);
}

void Screen::clearRows(int first, int last) {
    ++generation_;
    if (cells_ == Cells::discarded) return;
    for (int r = first; r <= last; ++r) std::fill_n(&grid_[index(r, 1)], cols, Cell{' ', fg_, bg_});
}

std::string Screen::rowText(int row) const {
    std::string text(cols, ' ');
    for (int c = 1; c <= cols; ++c) text[static_cast<std::size_t>(c - 1)] = static_cast<char>(at(row, c).ch);
    return text;
}

std::string Screen::toText() const {
    std::string all;
    for (int r = 1; r <= rows; ++r) {
        std::string line;
        for (int c = 1; c <= cols; ++c) line += cp437ToUtf8(at(r, c).ch);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        all += line;
        if (r < rows) all += '\n';
    }
    return all;
}

std::string cp437ToUtf8(std::uint8_t ch) {
    switch (ch) {
        case 176: return "\u2591";
        case 177: return "\u2592";
        case 178: return "\u2593";
        case 186: return "\u2551";
        case 187: return "\u2557";
        case 188: return "\u255D";
        case 200: return "\u255A";
        case 201: return "\u2554";
        case 205: return "\u2550";
        default: break;
    }
    if (ch >= 32 && ch < 127) return std::string(1, static_cast<char>(ch));
    return "?";
}

}  // namespace zeltran
