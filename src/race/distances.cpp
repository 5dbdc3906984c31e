#include "race/distances.hpp"

namespace zeltran {

const std::array<DistanceEntry, 14> distanceTable = {{
    {1, "4 1/2 furlongs", 4.5f, " (4-1/2 furlongs)"},
    {2, "5 furlongs", 5.0f, " (5 furlongs)"},
    {3, "5 1/2 furlongs", 5.5f, " (5-1/2 furlongs)"},
    {4, "6 furlongs", 6.0f, " (6 furlongs)"},
    {5, "6 1/2 furlongs", 6.5f, " (6-1/2 furlongs)"},
    {6, "7 furlongs", 7.0f, " (7 furlongs)"},
    {7, "1 mile", 8.0f, " (1 mile)"},
    {8, "1 mile 40 yds.", 8.18182f, " (1 mile 40 yds)"},
    {9, "1 mile 70 yds.", 8.31818f, " (1 mile 70 yds)"},
    {10, "1 1/16 miles", 8.5f, " (1-1/16 miles)"},
    {11, "1 1/8 miles", 9.0f, " (1-1/8 miles)"},
    {12, "1 3/16 miles", 9.5f, " (1-3/16 miles)"},
    {13, "1 1/4 miles", 10.0f, " (1-1/4 miles)"},
    {14, "1 1/2 miles", 12.0f, " (1-1/2 miles)"},
}};

const std::array<std::string_view, 7> distanceMenuLines = {
    "1>  4 1/2 furlongs        8>  1 mile 40 yds.", "2>  5 furlongs            9>  1 mile 70 yds.",
    "3>  5 1/2 furlongs       10>  1 1/16 miles",   "4>  6 furlongs           11>  1 1/8 miles",
    "5>  6 1/2 furlongs       12>  1 3/16 miles",   "6>  7 furlongs           13>  1 1/4 miles",
    "7>  1 mile               14>  1 1/2 miles",
};

std::optional<DistanceEntry> distanceOf(std::int16_t code) {
    if (code < shortestDistanceCode || code > longestDistanceCode) return std::nullopt;
    return distanceTable[static_cast<std::size_t>(code - 1)];
}

}  // namespace zeltran
