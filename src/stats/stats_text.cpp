#include "stats/stats_text.hpp"

#include <algorithm>
#include <cmath>

#include "stats/stats_numbers.hpp"

namespace zeltran {
namespace {

constexpr int barCells = 20;

std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string leftAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string heading(std::string_view figure) {
    if (figure == "AbilityTime") return "Ability Time, fastest first";
    if (figure == topTwoFiguresName) return "First by two or more figures at once";
    return std::string(figure) + ", highest first";
}

std::string splitText(BracketSplit split) {
    switch (split) {
        case BracketSplit::all: return "all";
        case BracketSplit::yes: return "[ ]";
        case BracketSplit::no: return "no [ ]";
    }
    return "";
}

std::string intervalText(const RankLine& line) {
    if (!line.winPctLow) return "";
    return fixedText(line.winPctLow, 1) + "-" + fixedText(line.winPctHigh, 1);
}

// The scale of every bar: the highest win % shown, up to a multiple of 10.
double fullScale(const FigureStats& stats) {
    double highest = 0;
    for (const RankLine& line : stats.lines) highest = std::max(highest, line.winPct.value_or(0));
    return std::max(10.0, std::ceil(highest / 10) * 10);
}

const std::string columnHeads = "Rank" + std::string(7, ' ') + rightAligned("Starts", 7) + rightAligned("Wins", 7) +
                                rightAligned("Win %", 6) + rightAligned("95% range", 12) + rightAligned("IV", 6) +
                                rightAligned("ROI", 7);

std::string rankLineText(const RankLine& line, double scale) {
    const std::string rank = line.bracketed == BracketSplit::all ? std::to_string(line.rank) : "";
    std::string text = rightAligned(rank, 4) + " " + leftAligned(splitText(line.bracketed), 6) +
                       rightAligned(countText(line.starters), 7) + rightAligned(countText(line.winners), 7) +
                       rightAligned(fixedText(line.winPct, 1), 6) + rightAligned(intervalText(line), 12) +
                       rightAligned(fixedText(line.impactValue, 2), 6) + rightAligned(fixedText(line.roi, 3), 7);
    if (line.winPct) text += "  " + blockBar(*line.winPct, scale, barCells);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::string blockBar(double value, double fullScale, int cells) {
    static const char* const eighths[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
    const int total = std::clamp(static_cast<int>(std::lround(value / fullScale * cells * 8)), 0, cells * 8);
    std::string bar;
    for (int i = 0; i < total / 8; ++i) bar += "\u2588";
    return bar + eighths[total % 8];
}

std::vector<std::string> statsText(const FigureStats& stats, std::string_view scope, long long others) {
    std::vector<std::string> lines;
    const std::string title = "What the figures have been worth: " + countText(stats.races) + " races with results";
    if (title.size() + 2 + scope.size() <= 80) {
        lines.push_back(title + ", " + std::string(scope));
    } else {
        lines.push_back(title);
        lines.push_back(pageLine("Of " + std::string(scope)));
    }
    if (stats.races == 0 && others > 0) {
        // The library has results; the choice of races left none.
        lines.push_back(others == 1
                            ? "The library's 1 race with results is not one of these."
                            : "None of the library's " + countText(others) + " races with results is one of these.");
        return lines;
    }
    if (stats.races == 0) {
        lines.push_back("No race has results yet: type them with --results,");
        lines.push_back("or bring them with --import-results.");
        return lines;
    }
    if (stats.races < fewRacesForStats) {
        lines.push_back("Only " + countText(stats.races) + (stats.races == 1 ? " race" : " races") +
                        " with results: too few for these figures to mean much (" + std::to_string(fewRacesForStats) +
                        " or more).");
    }
    lines.push_back("Races whose winner was not rated: " + countText(stats.unratedWinnerRaces) +
                    "   Scratches left out: " + countText(stats.scratches));
    if (stats.randomPickPct) {
        lines.push_back("A random pick would have won " + fixedText(stats.randomPickPct, 1) + "% (1 / starters, " +
                        countText(stats.fieldStarters) + " starters).");
    }
    if (stats.racesWithoutPayoff > 0) {
        lines.push_back("Returns leave out " + countText(stats.racesWithoutPayoff) +
                        " races whose winner's payoff was not typed.");
    }
    const double scale = fullScale(stats);
    lines.push_back("ROI: net per dollar on a $2 win bet. Bars: win %, full width " + fixedText(scale, 0) + "%.");
    std::string_view figure;
    for (const RankLine& line : stats.lines) {
        if (line.figure != figure) {
            figure = line.figure;
            lines.push_back("");
            lines.push_back(heading(figure));
            lines.push_back(columnHeads);
        }
        lines.push_back(rankLineText(line, scale));
    }
    return lines;
}

}  // namespace zeltran
