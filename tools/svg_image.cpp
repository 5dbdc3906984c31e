#include "svg_image.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "console/screen.hpp"

namespace zeltran::images {
namespace {

constexpr int cellWidth = 9;
constexpr int cellHeight = 18;
constexpr int fontSize = 15;  // a monospace advance of 0.6 em fills the cell
constexpr int baseline = 14;
constexpr int cursorHeight = 2;

constexpr std::array<const char*, 16> palette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string px(int value) { return std::to_string(value); }

void rect(std::string& svg, int x, int y, int width, int height, std::uint8_t colour) {
    svg += "<rect x=\"" + px(x) + "\" y=\"" + px(y) + "\" width=\"" + px(width) + "\" height=\"" + px(height) +
           "\" fill=\"" + palette[colour & 15] + "\"/>\n";
}

// Runs of one background colour per row; black is the picture's ground.
void backgrounds(std::string& svg, const Screen& screen) {
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int col = 1; col <= Screen::cols;) {
            const std::uint8_t bg = screen.at(row, col).bg;
            int end = col;
            while (end <= Screen::cols && screen.at(row, end).bg == bg) ++end;
            if (bg != black)
                rect(svg, (col - 1) * cellWidth, (row - 1) * cellHeight, (end - col) * cellWidth, cellHeight, bg);
            col = end;
        }
    }
}

// Runs of one foreground colour between blanks. Each run starts at its own
// cell and is stretched to its cells, so a font whose glyphs are a little
// wider or narrower cannot shift the columns.
void characters(std::string& svg, const Screen& screen) {
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int col = 1; col <= Screen::cols;) {
            const Cell& first = screen.at(row, col);
            if (first.ch == ' ') {
                ++col;
                continue;
            }
            std::string text;
            int end = col;
            for (; end <= Screen::cols; ++end) {
                const Cell& cell = screen.at(row, end);
                if (cell.ch == ' ' || cell.fg != first.fg) break;
                text += cp437ToUtf8(cell.ch);
            }
            svg += "<text x=\"" + px((col - 1) * cellWidth) + "\" y=\"" + px((row - 1) * cellHeight + baseline) +
                   "\" textLength=\"" + px((end - col) * cellWidth) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
                   palette[first.fg & 15] + "\">" + escaped(text) + "</text>\n";
            col = end;
        }
    }
}

}  // namespace

std::string screenToSvg(const Screen& screen, std::string_view title) {
    const int width = Screen::cols * cellWidth;
    const int height = Screen::rows * cellHeight;
    std::string svg;
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(width) + "\" height=\"" + px(height) +
           "\" viewBox=\"0 0 " + px(width) + " " + px(height) + "\">\n";
    svg += "<title>" + escaped(title) + "</title>\n";
    svg += "<g shape-rendering=\"crispEdges\">\n";
    rect(svg, 0, 0, width, height, black);
    backgrounds(svg, screen);
    svg += "</g>\n";
    svg += "<g font-family=\"'DejaVu Sans Mono', Consolas, Menlo, 'Liberation Mono', monospace\" font-size=\"" +
           px(fontSize) + "\">\n";
    characters(svg, screen);
    svg += "</g>\n";

    // A pending wrap after column 80 keeps the cursor in the last column.
    const int cursorCol = std::min(screen.cursorCol(), Screen::cols);
    const Cell& under = screen.at(screen.cursorRow(), cursorCol);
    rect(svg, (cursorCol - 1) * cellWidth, screen.cursorRow() * cellHeight - cursorHeight, cellWidth, cursorHeight,
         under.fg);
    svg += "</svg>\n";
    return svg;
}

}  // namespace zeltran::images
