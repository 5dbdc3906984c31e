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

// The columns' widths: each wide enough for its longest cell and a blank
// before it, so that a library of any size keeps its columns apart; the
// bars get what is left of the 80 columns, at most barCells.
struct Columns {
    std::size_t starts = 7;
    std::size_t wins = 7;
    std::size_t winPct = 6;
    std::size_t range = 12;
    std::size_t iv = 6;
    std::size_t roi = 7;
    int bar = barCells;

    explicit Columns(const FigureStats& stats) {
        const auto fit = [](std::size_t& width, const std::string& cell) { width = std::max(width, cell.size() + 1); };
        for (const RankLine& line : stats.lines) {
            fit(starts, countText(line.starters));
            fit(wins, countText(line.winners));
            fit(winPct, fixedText(line.winPct, 1));
            fit(range, intervalText(line));
            fit(iv, fixedText(line.impactValue, 2));
            fit(roi, fixedText(line.roi, 3));
        }
        const std::size_t text = 11 + starts + wins + winPct + range + iv + roi;
        bar = text + 2 >= 80 ? 0 : std::min(barCells, static_cast<int>(80 - 2 - text));
    }

    std::string heads() const {
        return "Rank" + std::string(7, ' ') + rightAligned("Starts", starts) + rightAligned("Wins", wins) +
               rightAligned("Win %", winPct) + rightAligned("95% range", range) + rightAligned("IV", iv) +
               rightAligned("ROI", roi);
    }

    std::string row(const RankLine& line, double scale, bool unicode) const {
        const std::string rank = line.bracketed == BracketSplit::all ? std::to_string(line.rank) : "";
        std::string text = rightAligned(rank, 4) + " " + leftAligned(splitText(line.bracketed), 6) +
                           rightAligned(countText(line.starters), starts) +
                           rightAligned(countText(line.winners), wins) +
                           rightAligned(fixedText(line.winPct, 1), winPct) + rightAligned(intervalText(line), range) +
                           rightAligned(fixedText(line.impactValue, 2), iv) + rightAligned(fixedText(line.roi, 3), roi);
        if (line.winPct && bar > 0) text += "  " + blockBar(*line.winPct, scale, bar, unicode);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

// The returns of place and show bets: a table of their own after the
// figures', so that those keep their bars; for each figure and rank, a pair
// of columns for all, [ ] and no [ ].
void addPlaceAndShow(std::vector<std::string>& lines, const FigureStats& stats) {
    lines.push_back("");
    lines.push_back("Place and show ROI: net per dollar on a $2 place bet (paid for 1st or 2nd)");
    lines.push_back("and a $2 show bet (1st, 2nd or 3rd), by rank.");
    const auto leftOut = [&](int races, std::string_view pool, std::string_view poolWord) {
        if (races > 0)
            lines.push_back(std::string(pool) + " returns leave out " + counted(races, "race") + " whose " +
                            std::string(poolWord) + " payoffs were not all typed.");
    };
    leftOut(stats.racesWithoutPlacePayoff, "Place", "place");
    leftOut(stats.racesWithoutShowPayoff, "Show", "show");
    const bool anyKnown =
        std::any_of(stats.lines.begin(), stats.lines.end(), [](const RankLine& l) { return l.placeRoi || l.showRoi; });
    if (!anyKnown) return;
    std::size_t width = 7;
    for (const RankLine& line : stats.lines) {
        width = std::max({width, fixedText(line.placeRoi, 3).size() + 1, fixedText(line.showRoi, 3).size() + 1});
    }
    constexpr BracketSplit order[] = {BracketSplit::all, BracketSplit::yes, BracketSplit::no};
    std::string groups(16, ' ');
    std::string heads = leftAligned("Figure", 12) + rightAligned("Rank", 4);
    for (const BracketSplit split : order) {
        const std::string name = splitText(split);
        const std::size_t pair = 2 * width;
        const std::size_t before = (pair - name.size() + 1) / 2;
        groups += std::string(before, ' ') + name + std::string(pair - before - name.size(), ' ');
        heads += rightAligned("Place", width) + rightAligned("Show", width);
    }
    while (groups.back() == ' ') groups.pop_back();
    lines.push_back(groups);
    lines.push_back(heads);
    std::string_view figure;
    for (const RankLine& line : stats.lines) {
        if (line.bracketed != BracketSplit::all) continue;
        std::string row = leftAligned(line.figure != figure ? std::string(line.figure) : "", 12) +
                          rightAligned(std::to_string(line.rank), 4);
        figure = line.figure;
        for (const BracketSplit split : order) {
            const RankLine* of = stats.line(line.figure, line.rank, split);
            row += rightAligned(of ? fixedText(of->placeRoi, 3) : "", width) +
                   rightAligned(of ? fixedText(of->showRoi, 3) : "", width);
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        lines.push_back(row);
    }
}

// The title, and the races it took in words: on lines of their own when
// both do not fit one.
void addTitle(std::vector<std::string>& lines, int races, std::string_view scope) {
    const std::string title = "What the figures have been worth: " + countText(races) + " races with results";
    if (title.size() + 2 + scope.size() <= 80) {
        lines.push_back(title + ", " + std::string(scope));
        return;
    }
    lines.push_back(title + ",");
    for (std::string& line : pageLines(scope)) lines.push_back(std::move(line));
}

}  // namespace

std::string blockBar(double value, double fullScale, int cells, bool unicode) {
    if (!unicode) {
        const int whole = std::clamp(static_cast<int>(std::lround(value / fullScale * cells)), 0, cells);
        return std::string(static_cast<std::size_t>(whole), '#');
    }
    static const char* const eighths[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
    const int total = std::clamp(static_cast<int>(std::lround(value / fullScale * cells * 8)), 0, cells * 8);
    std::string bar;
    for (int i = 0; i < total / 8; ++i) bar += "\u2588";
    return bar + eighths[total % 8];
}

std::vector<std::string> statsText(const FigureStats& stats, std::string_view scope, long long others, bool unicode) {
    std::vector<std::string> lines;
    addTitle(lines, stats.races, scope);
    if (stats.incompleteRaces > 0) {
        lines.push_back(counted(stats.incompleteRaces, "race") + " with incomplete results left out");
    }
    if (stats.races == 0 && others > 0) {
        // The library has results; the choice of races left none.
        lines.push_back(others == 1
                            ? "The library's 1 race with results is not one of these."
                            : "None of the library's " + countText(others) + " races with results is one of these.");
        return lines;
    }
    if (stats.races == 0 && stats.incompleteRaces > 0) {
        lines.push_back("A race counts once each of its rated horses has a finish or a scratch:");
        lines.push_back("type the rest with --results, or bring them with --import-results.");
        return lines;
    }
    if (stats.races == 0) {
        lines.push_back("No race has results yet: type them with --results,");
        lines.push_back("or bring them with --import-results.");
        return lines;
    }
    if (stats.races < fewRacesForStats) {
        lines.push_back("Only " + counted(stats.races, "race") +
                        " with results: too few for these figures to mean much (" + std::to_string(fewRacesForStats) +
                        " or more).");
    }
    lines.push_back("Races whose winner was not rated: " + countText(stats.unratedWinnerRaces) +
                    "   Scratches left out: " + countText(stats.scratches));
    if (stats.randomPickPct) {
        for (std::string& line : pageLines("A random pick would have won " + fixedText(stats.randomPickPct, 1) +
                                           "% (1 / starters, " + countText(stats.fieldStarters) + " starters).")) {
            lines.push_back(std::move(line));
        }
    }
    if (stats.racesWithoutPayoff > 0) {
        lines.push_back("Returns leave out " + counted(stats.racesWithoutPayoff, "race") +
                        " whose winner's payoff was not typed.");
    }
    const double scale = fullScale(stats);
    lines.push_back("ROI: net per dollar on a $2 win bet. Bars: win %, full width " + fixedText(scale, 0) + "%.");
    const Columns columns(stats);
    std::string_view figure;
    for (const RankLine& line : stats.lines) {
        if (line.figure != figure) {
            figure = line.figure;
            lines.push_back("");
            lines.push_back(heading(figure));
            lines.push_back(columns.heads());
        }
        lines.push_back(columns.row(line, scale, unicode));
    }
    addPlaceAndShow(lines, stats);
    return lines;
}

}  // namespace zeltran
