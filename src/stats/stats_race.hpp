#pragma once
// A race as the figures' records see it: its rated horses' figures and how
// each came out. Plain values, filled from the card library or a journal.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/marks.hpp"

namespace zeltran {

struct StatsHorse {
    std::string name;
    // None for a horse of too few races.
    std::optional<std::int16_t> esi;
    std::optional<std::int16_t> fsi;
    std::optional<float> avgClass;  // the stored single
    std::optional<std::int16_t> pcr;
    bool ratingBracketed = false;  // ESI, FSI, AvgClass and PCR in brackets
    // The Ability Time in real seconds; none without a time.
    std::optional<double> abilitySeconds;
    bool abilityBracketed = false;
    Rec rec = Rec::unrated;
    ShapeMark rl = ShapeMark::unrated;
    ShapeMark str = ShapeMark::unrated;
    // Its line of the results table without the comments, for the odds
    // line, and its Ability Time as the table shows it (70.3, [36.2]).
    std::string tableLine;
    std::string abilityText;
    // Odds to 1: the morning line, from a past-performance file or else
    // the results; the tote's final odds, with the results.
    std::optional<double> morningLine;
    std::optional<double> finalOdds;
    // The tote board minutes before post, when a tote file gave it.
    std::optional<double> toteOdds;

    // How it came out: a dead heat gives two horses the same finish.
    bool scratched = false;
    std::optional<int> finish;
    std::optional<int> winCents;  // the $2 win payoff, when it paid
    std::optional<int> placeCents;
    std::optional<int> showCents;

    bool won() const { return !scratched && finish == 1; }
    // The public's odds before the race: the tote's, else the morning line.
    std::optional<double> publicOdds() const { return toteOdds ? toteOdds : morningLine; }
};

struct StatsRace {
    std::string track;
    std::int32_t raceDay = 0;
    std::int16_t raceNumber = 0;
    std::string dateText;      // mm/dd/yy
    std::string distanceText;  // as the race's heading shows it
    bool sprint = true;
    bool hasResults = false;
    // The field that ran, rated or not, as typed with the results.
    int starters = 0;
    std::vector<StatsHorse> horses;  // the rated horses, in entry order
};

// How far a race's results go. A race counts in the figures, the odds
// model and its check only when they are complete: every rated horse has a
// finish or a scratch. A horse without a result is no losing start.
enum class ResultsState { none, incomplete, complete };
ResultsState resultsState(const StatsRace& race);

enum class Figure { esi, fsi, avgClass, pcr, abilityTime };
constexpr std::array<Figure, 5> allFigures = {Figure::esi, Figure::fsi, Figure::avgClass, Figure::pcr,
                                              Figure::abilityTime};

// The names the CSV uses.
constexpr std::string_view figureName(Figure figure) {
    switch (figure) {
        case Figure::esi: return "ESI";
        case Figure::fsi: return "FSI";
        case Figure::avgClass: return "AvgClass";
        case Figure::pcr: return "PCR";
        case Figure::abilityTime: return "AbilityTime";
    }
    return "";
}

// The figure as a number where higher is better: the Ability Time is
// negated, so the fastest comes first. None where the horse has no figure.
std::optional<double> figureMerit(const StatsHorse& horse, Figure figure);

bool figureBracketed(const StatsHorse& horse, Figure figure);

// Each horse's rank by the figure among the race's starters (not
// scratched) that have it, best first; equal figures share the rank of the
// first of them (1, 2, 2, 4). 0 for a horse without a rank.
std::vector<int> figureRanks(const StatsRace& race, Figure figure);

}  // namespace zeltran
