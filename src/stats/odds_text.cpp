#include "stats/odds_text.hpp"

#include <algorithm>

#include "csv/csv_text.hpp"
#include "numbers/conversions.hpp"
#include "race/figure_text.hpp"
#include "stats/fair_odds.hpp"
#include "stats/model_text.hpp"
#include "stats/stats_numbers.hpp"

namespace zeltran {
namespace {

std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

std::string number(const std::optional<std::int16_t>& value) { return value ? std::to_string(*value) : ""; }

// A card read from past-performance files has the morning lines to show
// beside the fair odds; a typed one has none, and no column for them.
bool hasMorningLines(const std::vector<StatsRace>& card) {
    return std::any_of(card.begin(), card.end(), [](const StatsRace& race) {
        return std::any_of(race.horses.begin(), race.horses.end(),
                           [](const StatsHorse& h) { return h.morningLine.has_value(); });
    });
}

}  // namespace

std::vector<HorseChance> chancesInOrder(const OddsModel& model, const StatsRace& race) {
    const std::vector<double> chances = horseChances(model, race);
    std::vector<HorseChance> order;
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (!race.horses[i].scratched) order.push_back({i, chances[i]});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const HorseChance& a, const HorseChance& b) { return a.chance > b.chance; });
    return order;
}

std::string modelLine(const OddsModel& model) {
    return "Fair chance: the odds model fitted on " + counted(model.races, "race") + " of the library.";
}

std::vector<std::string> oddsText(const std::vector<StatsRace>& card, const OddsModel& model) {
    if (std::vector<std::string> few = tooFewForModel(model); !few.empty()) return few;
    std::vector<std::string> lines;
    if (!card.empty()) {
        lines.push_back(pageLine("Fair odds for " + card.front().track + " " + fullDate(card.front().raceDay)));
    }
    lines.push_back(modelLine(model));
    const bool withMorningLines = hasMorningLines(card);
    const std::string gap = withMorningLines ? "       " : "";
    for (const StatsRace& race : card) {
        lines.push_back("");
        lines.push_back("Race " + std::to_string(race.raceNumber) + race.distanceText);
        lines.push_back(gap + "                                              Avg                    Abil");
        lines.push_back(withMorningLines
                            ? "Chance  Odds     ML  Horse                ESI  FSI  Class  PCR  Rec RL Str  Time"
                            : "Chance  Odds  Horse                ESI  FSI  Class  PCR  Rec RL Str  Time");
        for (const HorseChance& c : chancesInOrder(model, race)) {
            const StatsHorse& horse = race.horses[c.horse];
            std::string line =
                right(fixedText(100 * c.chance, 1) + "%", 6) + "  " + right(fairOdds(c.chance), 4) + "  ";
            if (withMorningLines) line += right(horse.morningLine ? toteOdds(*horse.morningLine) : "", 5) + "  ";
            line += horse.tableLine;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
        }
    }
    return lines;
}

std::string oddsCsvHeader() {
    return csvRow({"track", "date", "race", "horse", "chance_pct", "fair_odds", "ESI", "FSI", "AvgClass", "PCR",
                   "PCR bracketed", "Rec", "Ability Time seconds", "Ability Time bracketed", "morning_line"});
}

std::string oddsCsvRows(const std::vector<StatsRace>& card, const OddsModel& model) {
    if (!tooFewForModel(model).empty()) return "";
    std::string csv;
    for (const StatsRace& race : card) {
        for (const HorseChance& c : chancesInOrder(model, race)) {
            const StatsHorse& h = race.horses[c.horse];
            csv += csvRow({spreadsheetText(race.track), spreadsheetText(race.dateText), std::to_string(race.raceNumber),
                           spreadsheetText(h.name), fixedText(100 * c.chance, 1), fairOdds(c.chance), number(h.esi),
                           number(h.fsi), h.avgClass ? avgClassText(*h.avgClass) : "", number(h.pcr),
                           yesNo(h.ratingBracketed), std::string(markText(h.rec)), fixedText(h.abilitySeconds, 1),
                           yesNo(h.abilityBracketed), h.morningLine ? fixedText(*h.morningLine, 2) : ""});
        }
    }
    return csv;
}

}  // namespace zeltran
