#include "stats/figure_stats.hpp"

#include <algorithm>

#include "race/race_results.hpp"
#include "stats/wilson.hpp"

namespace zeltran {
namespace {

constexpr std::size_t splits = 3;

std::size_t tallyIndex(std::size_t figure, int rank, std::size_t split) {
    return (figure * rankedPlaces + static_cast<std::size_t>(rank - 1)) * splits + split;
}

bool paid(const StatsHorse& horse, Pool pool) { return !horse.scratched && horse.finish && pays(pool, *horse.finish); }

const std::optional<int>& payoff(const StatsHorse& horse, Pool pool) {
    return pool == Pool::win ? horse.winCents : pool == Pool::place ? horse.placeCents : horse.showCents;
}

// Every rated horse the pool paid has its payoff: a dead heat pays each of
// its horses; a pool the race had not (a small field's show) was typed as
// no payoff, and so leaves the race out like a payoff never typed.
bool payoffsKnown(const StatsRace& race, Pool pool) {
    return std::all_of(race.horses.begin(), race.horses.end(),
                       [&](const StatsHorse& h) { return !paid(h, pool) || payoff(h, pool).has_value(); });
}

std::optional<double> roiOf(int starters, long long returnCents) {
    if (starters == 0) return std::nullopt;
    const double staked = 200.0 * starters;
    return (static_cast<double>(returnCents) - staked) / staked;
}

}  // namespace

void FigureTally::Tally::add(const StatsHorse& horse, Known known) {
    ++starters;
    if (horse.won()) ++winners;
    const auto bet = [&](Bets& bets, Pool pool, bool payoffs) {
        if (!payoffs) return;
        ++bets.starters;
        if (paid(horse, pool)) bets.returnCents += *payoff(horse, pool);
    };
    bet(win, Pool::win, known.win);
    bet(place, Pool::place, known.place);
    bet(show, Pool::show, known.show);
}

RankLine FigureTally::lineOf(std::string_view figure, int rank, BracketSplit split, const Tally& t,
                             const FigureStats& all) {
    RankLine line{figure, rank, split, t.starters, t.winners, {}, {}, {}, {}, {}, {}, {}};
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
    line.roi = roiOf(t.win.starters, t.win.returnCents);
    line.placeRoi = roiOf(t.place.starters, t.place.returnCents);
    line.showRoi = roiOf(t.show.starters, t.show.returnCents);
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

    const Known known{payoffsKnown(race, Pool::win), payoffsKnown(race, Pool::place), payoffsKnown(race, Pool::show)};
    if (!known.win) ++stats.racesWithoutPayoff;
    if (!known.place) ++stats.racesWithoutPlacePayoff;
    if (!known.show) ++stats.racesWithoutShowPayoff;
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
