#include "stats/figure_stats.hpp"

#include <algorithm>

#include "stats/wilson.hpp"

namespace zeltran {
namespace {

constexpr std::size_t splits = 3;

std::size_t tallyIndex(std::size_t figure, int rank, std::size_t split) {
    return (figure * rankedPlaces + static_cast<std::size_t>(rank - 1)) * splits + split;
}

bool payoffsKnown(const StatsRace& race) {
    return std::all_of(race.horses.begin(), race.horses.end(),
                       [](const StatsHorse& h) { return !h.won() || h.winCents.has_value(); });
}

}  // namespace

void FigureTally::Tally::add(const StatsHorse& horse, bool payoffsKnown) {
    ++starters;
    if (horse.won()) ++winners;
    if (payoffsKnown) {
        ++betStarters;
        if (horse.won()) returnCents += *horse.winCents;
    }
}

RankLine FigureTally::lineOf(std::string_view figure, int rank, BracketSplit split, const Tally& t,
                             const FigureStats& all) {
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

const RankLine* FigureStats::line(std::string_view figure, int rank, BracketSplit split) const {
    for (const RankLine& l : lines) {
        if (l.figure == figure && l.rank == rank && l.bracketed == split) return &l;
    }
    return nullptr;
}

FigureTally::FigureTally() : tallies_(allFigures.size() * rankedPlaces * splits) {}

void FigureTally::add(const StatsRace& race) {
    FigureStats& stats = counts_;
    const ResultsState results = resultsState(race);
    if (results == ResultsState::incomplete) ++stats.incompleteRaces;
    if (results != ResultsState::complete) return;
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
        pickShare_ += 1.0 / field;
        ++pickRaces_;
    }

    const bool known = payoffsKnown(race);
    if (!known) ++stats.racesWithoutPayoff;
    firsts_.assign(race.horses.size(), 0);
    for (std::size_t f = 0; f < allFigures.size(); ++f) {
        const std::vector<int> ranks = figureRanks(race, allFigures[f]);
        for (std::size_t h = 0; h < race.horses.size(); ++h) {
            if (ranks[h] == 1) ++firsts_[h];
            if (ranks[h] < 1 || ranks[h] > rankedPlaces) continue;
            const StatsHorse& horse = race.horses[h];
            const bool bracketed = figureBracketed(horse, allFigures[f]);
            tallies_[tallyIndex(f, ranks[h], 0)].add(horse, known);
            tallies_[tallyIndex(f, ranks[h], bracketed ? 1 : 2)].add(horse, known);
        }
    }
    for (std::size_t h = 0; h < race.horses.size(); ++h) {
        if (firsts_[h] >= 2) topTwo_.add(race.horses[h], known);
    }
}

FigureStats FigureTally::figures() const {
    FigureStats stats = counts_;
    if (pickRaces_ > 0) stats.randomPickPct = 100 * pickShare_ / pickRaces_;

    constexpr BracketSplit order[splits] = {BracketSplit::all, BracketSplit::yes, BracketSplit::no};
    for (std::size_t f = 0; f < allFigures.size(); ++f) {
        for (int rank = 1; rank <= rankedPlaces; ++rank) {
            for (std::size_t s = 0; s < splits; ++s) {
                stats.lines.push_back(
                    lineOf(figureName(allFigures[f]), rank, order[s], tallies_[tallyIndex(f, rank, s)], stats));
            }
        }
    }
    stats.lines.push_back(lineOf(topTwoFiguresName, 1, BracketSplit::all, topTwo_, stats));
    return stats;
}

FigureStats figureStats(const std::vector<StatsRace>& races) {
    FigureTally tally;
    for (const StatsRace& race : races) tally.add(race);
    return tally.figures();
}

}  // namespace zeltran
