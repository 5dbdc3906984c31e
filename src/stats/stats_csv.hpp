#pragma once
// The figures' lines as CSV, for a spreadsheet.
#include <string>

#include "stats/figure_stats.hpp"

namespace zeltran {

// The header, then one row per line of the figures, CR LF after each.
std::string statsCsv(const FigureStats& stats);

}  // namespace zeltran
