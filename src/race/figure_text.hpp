#pragma once
// A figure as the results table shows it, less the blanks of its column:
// one text for the CSV of the figures, of the library and of the odds line.
#include <string>
#include <string_view>

namespace zeltran {

// The value through the table's format, less the blanks of its column and
// the % that marks one too wide for it: 10000, not %10000.
std::string figureText(std::string_view format, double value);

// AvgClass as the results table shows it, less the blanks of its column:
// "+0.3", rounded on the exact value of the single. Every output that
// shows AvgClass rounded shows it through this.
std::string avgClassText(float avgClass);

}  // namespace zeltran
