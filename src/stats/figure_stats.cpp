#include "stats/figure_stats.hpp"

#include <algorithm>

#include "stats/wilson.hpp"

namespace zeltran {
namespace {

struct Tally {
    int starters = 0;
    int winners = 0;
    int betStarters = 0;  // in races whose payoffs are known
    long long returnCents = 0;

    void add(const StatsHorse& horse, bool payoffsKnown) {
        ++starters;
        if (horse.won()) ++winners;
        if (payoffsKnown) {
            ++betStarters;
            if (horse.won()) returnCents += *horse.winCents;
        }
    }
};

constexpr std::size_t splits = 3;

std::size_t tallyIndex(std::size_t figure, int rank, std::size_t split) {
    return (figure * rankedPlaces + static_cast<std::size_t>(rank - 1)) * splits + split;
}

bool payoffsKnown(const StatsRace& race) {
    return std::all_of(race.horses.begin(), race.horses.end(),
                       [](const StatsHorse& h) { return !h.won() || h.winCents.has_value(); });
}

RankLine lineOf(std::string_view figure, int rank, BracketSplit split, const Tally& t, const FigureStats& all) {
    RankLine line{figure, rank, split, t.starters, t.winners, {}, {}, {}, {}, {}};
    if (t.starters > 0) {
        line.winPct = 100.0 * t.winners / t.starters;
        const Interval wilson = wilsonInterval(t.winners, t.starters);
        line.winPctLow = 100 * wilson.low;
        line.winPctHigh = 100 * wilson.high;
        if (all.winners > 0 && all.fieldStarters > 0) {
            line.impactValue =
                (static_cast<double>(t.winners) / all.winners) / (static_cast<double>(t.starters) / all.fieldStarters);
        }
    }
    if (t.betStarters > 0) {
        const double staked = 200.0 * t.betStarters;
        line.roi = (static_cast<double>(t.returnCents) - staked) / staked;
    }
    return line;
}

}  // namespace

const RankLine* FigureStats::line(std::string_view figure, int rank, BracketSplit split) const {
    for (const RankLine& l : lines) {
        if (l.figure == figure && l.rank == rank && l.bracketed == split) return &l;
    }
    return nullptr;
}

FigureStats figureStats(const std::vector<StatsRace>& races) {
    FigureStats stats;
    std::vector<Tally> tallies(allFigures.size() * rankedPlaces * splits);
    Tally topTwo;
    double pickShare = 0;
    int pickRaces = 0;  // a field of none has no pick
    for (const StatsRace& race : races) {
        const ResultsState results = resultsState(race);
        if (results == ResultsState::incomplete) ++stats.incompleteRaces;
        if (results != ResultsState::complete) continue;
        ++stats.races;
        int running = 0;
        int ratedWinners = 0;
        for (const StatsHorse& horse : race.horses) {
            if (horse.scratched) {
                ++stats.scratches;
                continue;
            }
            ++running;
            if (horse.won()) ++ratedWinners;
        }
        const int field = std::max(race.starters, running);
        const int winners = std::max(ratedWinners, 1);
        if (ratedWinners == 0) ++stats.unratedWinnerRaces;
        stats.fieldStarters += field;
        stats.winners += winners;
        if (field > 0) {
            pickShare += 1.0 / field;
            ++pickRaces;
        }

        const bool known = payoffsKnown(race);
        if (!known) ++stats.racesWithoutPayoff;
        std::vector<int> firsts(race.horses.size(), 0);
        for (std::size_t f = 0; f < allFigures.size(); ++f) {
            const std::vector<int> ranks = figureRanks(race, allFigures[f]);
            for (std::size_t h = 0; h < race.horses.size(); ++h) {
                if (ranks[h] == 1) ++firsts[h];
                if (ranks[h] < 1 || ranks[h] > rankedPlaces) continue;
                const StatsHorse& horse = race.horses[h];
                const bool bracketed = figureBracketed(horse, allFigures[f]);
                tallies[tallyIndex(f, ranks[h], 0)].add(horse, known);
                tallies[tallyIndex(f, ranks[h], bracketed ? 1 : 2)].add(horse, known);
            }
        }
        for (std::size_t h = 0; h < race.horses.size(); ++h) {
            if (firsts[h] >= 2) topTwo.add(race.horses[h], known);
        }
    }
    if (pickRaces > 0) stats.randomPickPct = 100 * pickShare / pickRaces;

    constexpr BracketSplit order[splits] = {BracketSplit::all, BracketSplit::yes, BracketSplit::no};
    for (std::size_t f = 0; f < allFigures.size(); ++f) {
        for (int rank = 1; rank <= rankedPlaces; ++rank) {
            for (std::size_t s = 0; s < splits; ++s) {
                stats.lines.push_back(
                    lineOf(figureName(allFigures[f]), rank, order[s], tallies[tallyIndex(f, rank, s)], stats));
            }
        }
    }
    stats.lines.push_back(lineOf(topTwoFiguresName, 1, BracketSplit::all, topTwo, stats));
    return stats;
}

}  // namespace zeltran
