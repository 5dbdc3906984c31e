#include "stats/stats_csv.hpp"

#include "csv/csv_text.hpp"
#include "stats/stats_numbers.hpp"

namespace zeltran {
namespace {

std::string splitName(BracketSplit split) {
    switch (split) {
        case BracketSplit::all: return "all";
        case BracketSplit::yes: return "yes";
        case BracketSplit::no: return "no";
    }
    return "";
}

}  // namespace

std::string statsCsv(const FigureStats& stats) {
    std::string csv = csvRow({"figure", "rank", "bracketed", "starters", "winners", "win_pct", "win_pct_low",
                              "win_pct_high", "impact_value", "roi", "place_roi", "show_roi"});
    for (const RankLine& line : stats.lines) {
        csv += csvRow({std::string(line.figure), std::to_string(line.rank), splitName(line.bracketed),
                       std::to_string(line.starters), std::to_string(line.winners), fixedText(line.winPct, 1),
                       fixedText(line.winPctLow, 1), fixedText(line.winPctHigh, 1), fixedText(line.impactValue, 2),
                       fixedText(line.roi, 3), fixedText(line.placeRoi, 3), fixedText(line.showRoi, 3)});
    }
    return csv;
}

}  // namespace zeltran
