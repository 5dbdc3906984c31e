#pragma once
// Numbers as the figures' text and CSV show them.
#include <optional>
#include <string>

namespace zeltran {

// `decimals` places, rounded to nearest; never "-0.0". Empty for none.
std::string fixedText(std::optional<double> value, int decimals);

// Whole numbers with thousands commas: 27,514.
std::string countText(long long count);

// A line of the 80 columns of a page: a longer one (a long track's name)
// ends in "..." at the edge. Counts bytes: for lines of names and ASCII.
std::string pageLine(std::string line);

}  // namespace zeltran
