#include "explain/ranking.hpp"

#include <algorithm>
#include <array>
#include <numeric>

#include "numbers/using_format.hpp"

namespace zeltran {
namespace {

double valueOf(const RankedHorse& horse, RankedFigure figure) {
    switch (figure) {
        case RankedFigure::pcr: return horse.pcr;
        case RankedFigure::abilityTime: return horse.abilityTime;
        case RankedFigure::esi: return horse.esi;
        case RankedFigure::fsi: return horse.fsi;
    }
    return 0;
}

bool hasFigure(const RankedHorse& horse, RankedFigure figure) {
    return figure == RankedFigure::abilityTime || horse.rated;
}

bool bracketed(const RankedHorse& horse, RankedFigure figure) {
    return figure == RankedFigure::abilityTime ? horse.abilityBracketed : horse.ratingBracketed;
}

struct Order {
    RankedFigure figure;
    const char* heading;
    const char* format;
};
constexpr std::array<Order, 4> orders = {{
    {RankedFigure::pcr, "By PCR, highest first", "###"},
    {RankedFigure::abilityTime, "By Ability Time, fastest first", "##.#"},
    {RankedFigure::esi, "By ESI, highest first", "###"},
    {RankedFigure::fsi, "By FSI, highest first", "###"},
}};

std::string placeText(const Standing& s) {
    if (s.place == 0) return "   ";
    std::string text = std::to_string(s.place);
    if (text.size() < 2) text.insert(0, 1, ' ');
    return text + (s.tied ? "=" : " ");
}

// A chance in %, one decimal; a sure one (a lone rated starter) takes a
// column more rather than overflowing the field.
std::string chanceText(double chance) {
    const double percent = 100 * chance;
    return formatUsing(percent < 99.95 ? "##.#" : "###.#", percent) + "%";
}

// Highest chance first, equal chances sharing a place, as the figures do.
void addChanceOrder(std::vector<std::string>& lines, const std::vector<RankedHorse>& horses,
                    const std::vector<double>& chances) {
    if (chances.size() != horses.size() || horses.empty()) return;
    std::vector<std::size_t> order(horses.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return chances[a] > chances[b]; });
    lines.push_back("  By fair chance (the odds model of the card library), highest first");
    Standing previous;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const RankedHorse& horse = horses[order[i]];
        Standing s{static_cast<int>(i) + 1, false, order[i]};
        if (i > 0 && chances[order[i]] == chances[order[i - 1]]) {
            s.place = previous.place;
            s.tied = true;
        }
        const bool tiedNext = i + 1 < order.size() && chances[order[i + 1]] == chances[order[i]];
        s.tied = s.tied || tiedNext;
        previous = s;
        lines.push_back("    " + placeText(s) + "  " + formatUsing("\\                  \\", horse.name) + "  " +
                        chanceText(chances[order[i]]));
    }
}

}  // namespace

std::vector<Standing> rankBy(const std::vector<RankedHorse>& horses, RankedFigure figure) {
    std::vector<std::size_t> order(horses.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const bool lowestFirst = figure == RankedFigure::abilityTime;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (hasFigure(horses[a], figure) != hasFigure(horses[b], figure)) return hasFigure(horses[a], figure);
        const double va = valueOf(horses[a], figure);
        const double vb = valueOf(horses[b], figure);
        return lowestFirst ? va < vb : va > vb;
    });
    std::vector<Standing> standings;
    for (std::size_t i = 0; i < order.size(); ++i) {
        Standing s{static_cast<int>(i) + 1, false, order[i]};
        if (!hasFigure(horses[order[i]], figure)) {
            s.place = 0;
        } else if (i > 0 && valueOf(horses[order[i]], figure) == valueOf(horses[order[i - 1]], figure)) {
            s.place = standings.back().place;
            s.tied = true;
            standings.back().tied = true;
        }
        standings.push_back(s);
    }
    return standings;
}

std::vector<std::string> rankingLines(std::int16_t raceNumber, const std::vector<RankedHorse>& horses,
                                      const std::vector<double>& chances) {
    std::vector<std::string> lines{"Ranking of race " + std::to_string(raceNumber) +
                                   " ([ ] a bracketed figure, = a tie)"};
    for (const Order& o : orders) {
        lines.push_back("  " + std::string(o.heading));
        for (const Standing& s : rankBy(horses, o.figure)) {
            const RankedHorse& horse = horses[s.horse];
            const bool marked = bracketed(horse, o.figure);
            std::string line = "    " + placeText(s) + "  " + formatUsing("\\                  \\", horse.name) + "  ";
            if (!hasFigure(horse, o.figure))
                line += " not rated: fewer than 3 races";
            else
                line += (marked ? "[" : " ") + formatUsing(o.format, valueOf(horse, o.figure)) + (marked ? "]" : "");
            lines.push_back(std::move(line));
        }
    }
    addChanceOrder(lines, horses, chances);
    int notes = 0;
    int horsesNoted = 0;
    for (const RankedHorse& horse : horses) {
        notes += horse.notes;
        if (horse.notes > 0) ++horsesNoted;
    }
    if (notes == 0)
        lines.push_back("  Notes on the typed figures: none");
    else
        lines.push_back("  Notes on the typed figures: " + std::to_string(notes) + ", on " +
                        std::to_string(horsesNoted) + " of the " + std::to_string(horses.size()) + " horses");
    return lines;
}

}  // namespace zeltran
