#pragma once
// Numbers as the figures' text and CSV show them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeltran {

// `decimals` places, rounded to nearest; never "-0.0". Empty for none.
std::string fixedText(std::optional<double> value, int decimals);

// Whole numbers with thousands commas: 27,514.
std::string countText(long long count);

// A line of the 80 columns of a page: a longer one (a long track's name)
// ends in "..." at the edge. Counts bytes: for lines of names and ASCII.
std::string pageLine(std::string line);

// A sentence in lines of 80 columns at most, broken at blanks; a word too
// long for a line of its own ends in "..." (pageLine). Counts bytes, so a
// line of UTF-8 takes fewer columns than it counts.
std::vector<std::string> pageLines(std::string_view text);

// "1 race", "3,000 races": a count and its noun, "s" after any count but 1.
std::string counted(long long count, std::string_view noun);

}  // namespace zeltran
