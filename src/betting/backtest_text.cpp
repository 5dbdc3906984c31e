#include "betting/backtest_text.hpp"

#include <cstdio>
#include <cstdlib>

#include "csv/csv_text.hpp"
#include "numbers/conversions.hpp"
#include "stats/odds_model.hpp"
#include "stats/stats_numbers.hpp"

namespace zeltran {

namespace {

constexpr int chartWidth = 44;

std::string edgeText(const BacktestLine& line) { return line.edge ? fixedText(*line.edge, 1) : ""; }

std::optional<double> roiOf(const BacktestLine& line, double value) {
    return line.record.bets > 0 ? std::optional<double>(value) : std::nullopt;
}

std::string padLeft(std::string text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(std::string text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string winPct(const BetRecord& record) {
    if (record.bets == 0) return "-";
    return fixedText(100.0 * record.wins / record.bets, 1);
}

std::string orDash(const std::string& text) { return text.empty() ? "-" : text; }

// The digits 0 to 7 in place of the blocks, for a terminal without UTF-8.
std::string asciiChart(const std::string& blocks) {
    static const std::string levels[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    std::string chart;
    for (std::size_t at = 0; at < blocks.size();) {
        for (int level = 0; level < 8; ++level) {
            if (blocks.compare(at, levels[level].size(), levels[level]) == 0) {
                chart += static_cast<char>('0' + level);
                at += levels[level].size();
                break;
            }
        }
    }
    return chart;
}

// Money in a column of the text: dollars, or past twelve characters in short
// form (6.43e+08), so a bankroll that grew beyond reason still fits its column.
std::string moneyCell(BetCents cents) {
    std::string text = dollarsText(cents, true);
    if (text.size() <= 12) return text;
    char shortForm[32];
    std::snprintf(shortForm, sizeof shortForm, "%.2e", static_cast<double>(cents) / 100.0);
    return shortForm;
}

void addWrapped(std::vector<std::string>& lines, std::string_view text) {
    for (std::string& line : pageLines(text)) lines.push_back(std::move(line));
}

}  // namespace

std::string dollarsText(BetCents cents, bool thousands) {
    const BetCents whole = std::llabs(cents) / 100;
    const BetCents part = std::llabs(cents) % 100;
    char hundredths[4];
    std::snprintf(hundredths, sizeof hundredths, "%02lld", static_cast<long long>(part));
    return (cents < 0 ? "-" : "") + (thousands ? countText(whole) : std::to_string(whole)) + "." + hundredths;
}

std::string backtestCsv(const Backtest& backtest) {
    std::string csv = csvRow(
        {"strategy", "edge", "bets", "wins", "staked", "returned", "roi", "roi_low", "roi_high", "max_drawdown"});
    for (const BacktestLine& line : backtest.lines) {
        const BetRecord& r = line.record;
        csv += csvRow({line.strategy, edgeText(line), std::to_string(r.bets), std::to_string(r.wins),
                       dollarsText(r.staked, false), dollarsText(r.returned, false), fixedText(roiOf(line, r.roi), 3),
                       fixedText(roiOf(line, r.roiLow), 3), fixedText(roiOf(line, r.roiHigh), 3),
                       dollarsText(r.maxDrawdown, false)});
    }
    return csv;
}

std::vector<std::string> backtestText(const Backtest& backtest, const BacktestOptions& options, std::string_view scope,
                                      bool unicode) {
    std::vector<std::string> lines;
    if (backtest.races == 0) {
        addWrapped(lines, "Backtest of " + std::string(scope) +
                              ": no race with its results complete and its winners' payoffs typed.");
        return lines;
    }
    addWrapped(lines, "Backtest of " + std::string(scope) + ": " + counted(backtest.races, "race") + " from " +
                          fullDate(*backtest.firstDay) + " to " + fullDate(*backtest.lastDay) + ", " +
                          countText(backtest.oddsRaces) + " with final odds. $2 win bets; a winner returns its win " +
                          "payoff as typed.");
    if (backtest.unpaidRaces > 0 || backtest.incompleteRaces > 0)
        addWrapped(lines, "Left out: " + counted(backtest.unpaidRaces, "race") +
                              " whose winner's payoff was not typed, " + counted(backtest.incompleteRaces, "race") +
                              " with incomplete results.");
    if (backtest.firstFitDay) {
        addWrapped(lines, "The model is fitted only on the races before each day, again once " +
                              counted(options.refitDays, "day") + " have passed and the races before the day are " +
                              fixedText(100 * options.refitGrowth, 0) + "% more than it was fitted on: " +
                              counted(backtest.fits, "fit") + ", the first on " + fullDate(*backtest.firstFitDay) +
                              " on " + counted(backtest.firstFitRaces, "race") + ". It bets from then on, in " +
                              counted(backtest.modelRaces, "race") + ". Its chances are shares among the rated " +
                              "horses; where some starters were not rated, they are scaled by how often a rated " +
                              "horse won such races before, once there were " + std::to_string(racesForUnratedShare) +
                              ".");
    } else {
        addWrapped(lines, "The model never had " + std::to_string(racesForOddsLine) +
                              " races before a day to be fitted on: it made no bet.");
    }
    addWrapped(lines,
               "A model line bets every horse whose edge, chance x (final odds + 1) - 1, is at least its edge; "
               "a combined line the same by the chance of the model and the public together, its weights "
               "fitted at each refit on the races before the day; kelly stakes a quarter of the Kelly share of a "
               "$1,000 bankroll on every horse with an edge, "
               "at the final odds whatever the stake (a real pool's odds fall as a big bet goes in), on a "
               "bankroll of at most $1,000,000: past it the stakes stop growing.");
    lines.emplace_back();

    lines.push_back("Line          Edge     Bets    Wins  Win %        Staked      Returned");
    for (const BacktestLine& line : backtest.lines) {
        const BetRecord& r = line.record;
        lines.push_back(padRight(line.strategy, 12) + padLeft(edgeText(line), 6) + padLeft(countText(r.bets), 9) +
                        padLeft(countText(r.wins), 8) + padLeft(winPct(r), 7) + padLeft(moneyCell(r.staked), 14) +
                        padLeft(moneyCell(r.returned), 14));
    }
    lines.emplace_back();
    lines.push_back("Line          Edge     ROI   95% interval      Drawdown  Losing run");
    for (const BacktestLine& line : backtest.lines) {
        const BetRecord& r = line.record;
        const std::string interval = r.bets == 0 ? "-" : fixedText(r.roiLow, 3) + " to " + fixedText(r.roiHigh, 3);
        lines.push_back(padRight(line.strategy, 12) + padLeft(edgeText(line), 6) +
                        padLeft(orDash(fixedText(roiOf(line, r.roi), 3)), 8) + padLeft(interval, 17) +
                        padLeft(moneyCell(r.maxDrawdown), 14) + padLeft(countText(r.longestLosingRun), 12));
    }
    lines.emplace_back();
    lines.push_back(unicode ? "The running net by day, each line from its lowest (▁) to its highest (█):"
                            : "The running net by day, each line from its lowest (0) to its highest (7):");
    for (const BacktestLine& line : backtest.lines) {
        if (line.days.empty()) continue;
        BetCents low = line.days.front().net;
        BetCents high = low;
        for (const DayNet& day : line.days) {
            low = std::min(low, day.net);
            high = std::max(high, day.net);
        }
        const std::string blocks = netChart(line.days, chartWidth);
        const std::string chart = unicode ? blocks : asciiChart(blocks);
        const std::string label = padRight(line.strategy + (line.edge ? " " + edgeText(line) : ""), 12);
        lines.push_back(label + " " + chart + " " + moneyCell(low) + " to " + moneyCell(high));
    }
    lines.emplace_back();
    addWrapped(lines,
               "What a backtest can promise: each day's bets here were made by a model that saw only the races "
               "before that day. What it cannot: the final odds are known only once betting closes, a bet "
               "placed earlier gets other odds; the lines were chosen after the races were run; and over a "
               "few hundred bets most of a profit or a loss is luck. An interval that takes in 0 says the "
               "record cannot tell the line from luck. A past return is no promise of a future one.");
    return lines;
}

}  // namespace zeltran
