#pragma once
// The figures' lines as text that fits 80 columns, each figure with a bar
// chart of its win % by rank in block characters (UTF-8), or in '#' where
// the terminal's character set is not UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "stats/figure_stats.hpp"

namespace zeltran {

// `scope` says which races were taken ("every race", "AQU, sprints");
// `others` counts the races with results it left out.
std::vector<std::string> statsText(const FigureStats& stats, std::string_view scope, long long others = 0,
                                   bool unicode = true);

// A bar of `cells` at most for value / fullScale, in eighths of a cell;
// without Unicode in whole cells of '#'.
std::string blockBar(double value, double fullScale, int cells, bool unicode = true);

}  // namespace zeltran
