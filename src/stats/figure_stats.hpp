#pragma once
// What each figure's top horses have done: starters, winners, win %, its
// Wilson interval, the impact value and the return on a $2 win, place and
// show bet, by rank. Computed here once; the text and the CSV only print these.
#include <optional>
#include <string_view>
#include <vector>

#include "stats/stats_race.hpp"

namespace zeltran {

enum class BracketSplit { all, yes, no };

// "Top2Figures": a horse ranked first by two or more figures at once.
constexpr std::string_view topTwoFiguresName = "Top2Figures";

struct RankLine {
    std::string_view figure;  // figureName, or topTwoFiguresName
    int rank = 1;
    BracketSplit bracketed = BracketSplit::all;
    int starters = 0;
    int winners = 0;
    // None without starters (and the return without starters in races
    // whose payoffs are known).
    std::optional<double> winPct;  // 0..100
    std::optional<double> winPctLow;
    std::optional<double> winPctHigh;
    // The rank's share of the winners over its share of the starters.
    std::optional<double> impactValue;
    // Net per dollar on a $2 win bet on every such horse: -0.125 lost 25
    // cents of every $2.
    std::optional<double> roi;
    // The same on a $2 place bet and a $2 show bet, over the races whose
    // payoffs of that pool are known.
    std::optional<double> placeRoi;
    std::optional<double> showRoi;
};

struct FigureStats {
    int races = 0;               // with complete results
    int incompleteRaces = 0;     // with some results, not all: left out
    int unratedWinnerRaces = 0;  // no rated starter won
    int scratches = 0;           // rated horses scratched, left out
    int fieldStarters = 0;       // every horse that ran, rated or not
    int winners = 0;             // a dead heat for the win counts two
    // A random pick's win %: the mean over the races of 1 / starters.
    std::optional<double> randomPickPct;
    // Races where a rated winner has no payoff: left out of the returns.
    int racesWithoutPayoff = 0;
    // Races where a rated horse paid place (or show) without its payoff:
    // left out of that pool's returns only.
    int racesWithoutPlacePayoff = 0;
    int racesWithoutShowPayoff = 0;
    // For each figure, ranks 1 to 3, each with all, yes and no; then the
    // horses first by two or more figures.
    std::vector<RankLine> lines;

    const RankLine* line(std::string_view figure, int rank, BracketSplit split) const;
};

// Fewer races with results than this, and the figures say so.
constexpr int fewRacesForStats = 30;
constexpr int rankedPlaces = 3;

// The running counts of the figures, a race at a time, so that a library
// streamed race by race is never held whole. Races are added in order: the
// random pick's mean is a sum of shares.
class FigureTally {
public:
    FigureTally();
    // A race that has results (racesWithResults); one whose results are
    // incomplete is only counted.
    void add(const StatsRace& race);
    FigureStats figures() const;

private:
    // The bets of one pool: starters in races whose payoffs of it are
    // known, and what they returned.
    struct Bets {
        int starters = 0;
        long long returnCents = 0;
    };
    // Which pools' payoffs a race has in full.
    struct Known {
        bool win = false;
        bool place = false;
        bool show = false;
    };
    struct Tally {
        int starters = 0;
        int winners = 0;
        Bets win;
        Bets place;
        Bets show;

        void add(const StatsHorse& horse, Known known);
    };
    static RankLine lineOf(std::string_view figure, int rank, BracketSplit split, const Tally& t,
                           const FigureStats& all);

    FigureStats counts_;  // without its lines
    std::vector<Tally> tallies_;
    Tally topTwo_;
    double pickShare_ = 0;
    int pickRaces_ = 0;  // a field of none has no pick
    std::vector<int> firsts_;
};

// Over races that have results (racesWithResults); those whose results are
// incomplete are only counted.
FigureStats figureStats(const std::vector<StatsRace>& races);

}  // namespace zeltran
