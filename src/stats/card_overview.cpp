#include "stats/card_overview.hpp"

#include <algorithm>
#include <cmath>

#include "numbers/conversions.hpp"
#include "stats/fair_odds.hpp"
#include "stats/model_text.hpp"
#include "stats/odds_text.hpp"
#include "stats/stats_numbers.hpp"

namespace zeltran {
namespace {

constexpr std::size_t pageWidth = 80;

std::vector<std::size_t> topBy(const StatsRace& race, Figure figure) {
    const std::vector<int> ranks = figureRanks(race, figure);
    std::vector<std::size_t> top;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        if (ranks[i] == 1) top.push_back(i);
    }
    return top;
}

std::vector<std::size_t> topByChance(const OddsModel& model, const StatsRace& race) {
    const std::vector<HorseChance> order = chancesInOrder(model, race);
    std::vector<std::size_t> top;
    for (const HorseChance& c : order) {
        if (c.chance >= order.front().chance * (1 - 1e-12)) top.push_back(c.horse);
    }
    return top;
}

bool shared(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
    return std::any_of(a.begin(), a.end(), [&](std::size_t h) { return std::find(b.begin(), b.end(), h) != b.end(); });
}

const OddsModel* usable(const OddsModel* model) { return model && tooFewForModel(*model).empty() ? model : nullptr; }

std::string names(const StatsRace& race, const std::vector<std::size_t>& horses) {
    std::string text;
    // Names may hold commas ("SMITH, JR"): slashes between them.
    for (std::size_t h : horses) text += (text.empty() ? "" : " / ") + race.horses[h].name;
    return text;
}

std::string fitted(std::string text, std::size_t width) {
    if (text.size() > width) text = text.substr(0, width - 3) + "...";
    return text;
}

std::string figureLine(const char* label, const StatsRace& race, const std::vector<std::size_t>& top,
                       const std::string& value) {
    if (top.empty()) return std::string(label) + "none";
    const std::string shown = value + (top.size() > 1 ? " (tie)" : "");
    return std::string(label) + fitted(names(race, top), pageWidth - 2 - 17 - shown.size()) + "  " + shown;
}

// The race's overlays, the largest edge first: "MILER +0.53 / FADER +0.21",
// empty for none; nothing where no horse of it has the public's odds.
std::optional<std::string> overlayList(const OddsModel& model, const StatsRace& race, const OverlayRule& rule) {
    std::vector<HorseOdds> overlays;
    bool priced = false;
    for (const HorseOdds& odds : raceOdds(model, race, rule)) {
        priced = priced || odds.publicOdds.has_value();
        if (odds.overlay) overlays.push_back(odds);
    }
    if (!priced) return std::nullopt;
    if (overlays.empty()) return "";
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const HorseOdds& a, const HorseOdds& b) { return *a.edge > *b.edge; });
    std::string list;
    for (const HorseOdds& odds : overlays) {
        list += (list.empty() ? "" : " / ") + race.horses[odds.horse].name + " +" + fixedText(*odds.edge, 2);
    }
    return list;
}

// Every race's overlays in a few lines at the foot of the page: a line for
// each race would take the page past one sheet. Races without any are
// named by none of their own.
std::vector<std::string> overlayLines(const std::vector<StatsRace>& card, const OddsModel& model,
                                      const OverlayRule& rule) {
    std::string races;
    bool priced = false;
    bool without = false;  // a race with the public's odds and no overlay
    for (const StatsRace& race : card) {
        const std::optional<std::string> list = overlayList(model, race, rule);
        priced = priced || list.has_value();
        if (!list || list->empty()) {
            without = without || list.has_value();
            continue;
        }
        races += (races.empty() ? "" : "; ") + std::string("race ") + std::to_string(race.raceNumber) + ": " + *list;
    }
    if (!priced) return {"Overlays: none, without the public's odds (the tote or the morning line)."};
    if (races.empty()) {
        races = "none in any race";
    } else if (without) {
        races += "; none in the other races with the public's odds";
    }
    return pageLines("Overlays, an edge of chance x (public odds + 1) - 1 of " + fixedText(rule.edge, 2) +
                     " or more at the tote's odds before post, else the morning line: " + races + ".");
}

}  // namespace

bool showsEarlySpeed(const StatsRace& race, std::size_t horse) {
    const std::vector<int> ranks = figureRanks(race, Figure::esi);
    return ranks[horse] >= 1 && ranks[horse] <= 3 && race.horses[horse].rl == ShapeMark::plus;
}

bool figuresDisagree(const StatsRace& race, const OddsModel* model) {
    const std::vector<std::size_t> pcr = topBy(race, Figure::pcr);
    const std::vector<std::size_t> time = topBy(race, Figure::abilityTime);
    if (pcr.empty() || time.empty()) return false;
    std::vector<std::size_t> both;
    for (std::size_t h : pcr) {
        if (std::find(time.begin(), time.end(), h) != time.end()) both.push_back(h);
    }
    if (both.empty()) return true;
    model = usable(model);
    return model && !shared(both, topByChance(*model, race));
}

std::vector<std::string> cardOverview(const std::vector<StatsRace>& card, const OddsModel* model,
                                      const OverlayRule& rule) {
    std::vector<std::string> lines;
    if (card.empty()) return lines;
    lines.push_back(pageLine("Card overview: " + card.front().track + " " + fullDate(card.front().raceDay) + ", " +
                             counted(static_cast<long long>(card.size()), "race")));
    const OddsModel* odds = usable(model);
    if (odds) {
        for (std::string& line : modelLines(*odds)) lines.push_back(std::move(line));
    } else if (model) {
        const std::vector<std::string> few = tooFewForModel(*model);
        lines.insert(lines.end(), few.begin(), few.end());
    } else {
        lines.push_back("No card library: no fair chances.");
    }
    std::vector<std::string> disagree;
    for (const StatsRace& race : card) {
        int running = 0;
        std::vector<std::size_t> speed;
        for (std::size_t i = 0; i < race.horses.size(); ++i) {
            if (race.horses[i].scratched) continue;
            ++running;
            if (showsEarlySpeed(race, i)) speed.push_back(i);
        }
        const bool differ = figuresDisagree(race, model);
        if (differ) disagree.push_back(std::to_string(race.raceNumber));
        lines.push_back("");
        std::string heading = "Race " + std::to_string(race.raceNumber) + race.distanceText + ", " +
                              std::to_string(running) + (running == 1 ? " horse" : " horses");
        if (differ) heading += "; the figures disagree";
        lines.push_back(heading);
        const std::vector<std::size_t> pcr = topBy(race, Figure::pcr);
        const std::vector<std::size_t> time = topBy(race, Figure::abilityTime);
        lines.push_back(figureLine("  By PCR:        ", race, pcr,
                                   pcr.empty() ? "" : std::to_string(*race.horses[pcr.front()].pcr)));
        lines.push_back(
            figureLine("  By Ability:    ", race, time, time.empty() ? "" : race.horses[time.front()].abilityText));
        if (odds) {
            const std::vector<HorseChance> order = chancesInOrder(*odds, race);
            const std::vector<std::size_t> top = topByChance(*odds, race);
            const double chance = order.empty() ? 0 : order.front().chance;
            // The morning line of the one horse of the best chance, beside its fair odds.
            const std::optional<double> morningLine =
                top.size() == 1 ? race.horses[top.front()].morningLine : std::nullopt;
            lines.push_back(figureLine("  By chance:     ", race, top,
                                       fixedText(100 * chance, 1) + "% " + fairOdds(chance) +
                                           (morningLine ? " (ML " + toteOdds(*morningLine) + ")" : "")));
        }
        const std::string speedText = speed.empty() ? "none" : std::to_string(speed.size()) + ": " + names(race, speed);
        lines.push_back(fitted("  Early speed:   " + speedText + (speed.size() == 1 ? " (alone)" : ""), pageWidth));
    }
    lines.push_back("");
    if (disagree.empty()) {
        lines.push_back("The figures agree in every race.");
    } else {
        std::string list;
        for (std::size_t i = 0; i < disagree.size(); ++i) {
            list += (i == 0 ? "" : i + 1 == disagree.size() ? " and " : ", ") + disagree[i];
        }
        for (std::string& line :
             pageLines("The figures disagree in race" + std::string(disagree.size() == 1 ? " " : "s ") + list + ".")) {
            lines.push_back(std::move(line));
        }
    }
    lines.push_back("Early speed: ranked 1 to 3 by ESI, with RL + in the last race.");
    if (odds) {
        for (std::string& line : overlayLines(card, *odds, rule)) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace zeltran
