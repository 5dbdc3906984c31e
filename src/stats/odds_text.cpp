#include "stats/odds_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "csv/csv_text.hpp"
#include "numbers/conversions.hpp"
#include "race/figure_text.hpp"
#include "race/tote_odds.hpp"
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

std::string percent(double chance) { return fixedText(100 * chance, 1); }

// Digits in line down the column: brackets hang about them, as the
// results table has them.
std::string bracketed(const std::string& text, bool brackets) { return brackets ? "[" + text + "]" : text + " "; }

// Odds to 1 kept as a double (the tote's 19-5 as 3.8) as the fraction
// they were read from: a denominator of 20 at most, else hundredths.
std::optional<Odds> oddsOfValue(double oddsToOne) {
    for (std::int64_t d = 1; d <= 20; ++d) {
        const double n = std::round(oddsToOne * static_cast<double>(d));
        if (std::abs(oddsToOne * static_cast<double>(d) - n) < 1e-9) {
            const Outcome<Odds> odds = oddsOf(static_cast<std::int64_t>(n), d);
            return odds ? std::optional<Odds>(*odds) : std::nullopt;
        }
    }
    const Outcome<Odds> odds = oddsOf(std::llround(oddsToOne * 100), 100);
    return odds ? std::optional<Odds>(*odds) : std::nullopt;
}

// The public's odds as the tote shows them (3-5, 2.70): those of the tote
// board as given, not the step of a fair line nearest them, so that the
// edge beside them can be worked out from them.
std::string publicOddsText(double oddsToOne) {
    const std::optional<Odds> odds = oddsOfValue(oddsToOne);
    return odds ? oddsText(*odds) : fixedText(oddsToOne, 2);
}

// As a decimal for the CSV: four places where two are not exact (1-9).
std::string publicOddsDecimal(double oddsToOne) {
    const std::optional<Odds> odds = oddsOfValue(oddsToOne);
    return odds ? oddsDecimalText(*odds) : fixedText(oddsToOne, 2);
}

// The dashes in line: "80.4-86.1", " 3.9-6.5 ".
std::string rangeText(const ChanceInterval& interval) {
    // A lone starter's sure chance in the column's width.
    const auto percent = [](double chance) { return chance >= 0.9995 ? std::string("100") : zeltran::percent(chance); };
    std::string high = percent(interval.high);
    if (high.size() < 5) high += std::string(5 - high.size(), ' ');
    return right(percent(interval.low), 4) + "-" + high;
}

bool anyPublicOdds(const std::vector<StatsRace>& card) {
    return std::any_of(card.begin(), card.end(), [](const StatsRace& race) {
        return std::any_of(race.horses.begin(), race.horses.end(),
                           [](const StatsHorse& h) { return h.publicOdds().has_value(); });
    });
}

std::string signedText(double value, int decimals) {
    const std::string text = fixedText(value, decimals);
    return text.front() == '-' ? text : "+" + text;
}

// One horse of the odds line in 80 columns.
std::string oddsLine(const StatsHorse& horse, const HorseOdds& odds) {
    std::string line = right(percent(odds.chance) + "%", 6) + "  " + rangeText(odds.interval) + "  " +
                       right(fairOdds(odds.chance), 4) + "  " +
                       right(odds.publicOdds ? publicOddsText(*odds.publicOdds) : "", 6) + "  " +
                       right(odds.edge ? signedText(*odds.edge, 2) : "", 6) + (odds.overlay ? "*" : " ") + " ";
    std::string name = horse.name.substr(0, 20);
    line += name + std::string(20 - name.size(), ' ') + "  ";
    line += right(horse.pcr ? bracketed(std::to_string(*horse.pcr), horse.ratingBracketed) : "", 5) + "  ";
    const std::string& time = horse.abilityText;
    line += right(time.empty() ? "" : horse.abilityBracketed ? time : time + " ", 7);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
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

std::vector<std::string> modelLines(const OddsModel& model) {
    std::vector<std::string> lines = {"Fair chance: the odds model fitted on " + counted(model.races, "race") +
                                      " of the library."};
    if (model.races < racesForSureChances) lines.emplace_back("  (few races: treat these chances loosely)");
    return lines;
}

std::vector<std::string> oddsText(const std::vector<StatsRace>& card, const OddsModel& model, const OverlayRule& rule) {
    if (std::vector<std::string> few = tooFewForModel(model); !few.empty()) return few;
    std::vector<std::string> lines;
    if (!card.empty()) {
        lines.push_back(pageLine("Fair odds for " + card.front().track + " " + fullDate(card.front().raceDay)));
    }
    for (std::string& line : modelLines(model)) lines.push_back(std::move(line));
    bool combined = false;
    for (const StatsRace& race : card) {
        lines.emplace_back("");
        lines.push_back("Race " + std::to_string(race.raceNumber) + race.distanceText);
        lines.emplace_back("                    Fair  Public                                         Abil");
        lines.emplace_back("Chance   90% range  odds    odds    Edge  Horse                  PCR     Time");
        for (const HorseOdds& odds : raceOdds(model, race, rule)) {
            combined = combined || odds.combined.has_value();
            lines.push_back(oddsLine(race.horses[odds.horse], odds));
        }
    }
    lines.emplace_back("");
    std::string words = "90% range: how sure the chance is, from the fit. ";
    if (anyPublicOdds(card)) {
        words += "Public odds: the tote board before post, else the morning line. Edge: ";
        words += combined ? "the chance with the public's odds weighed in" : "the chance";
        words += " x (public odds + 1) - 1, what a $1 bet wins on average. * An overlay: an edge of " +
                 fixedText(rule.edge, 2) + " or more.";
    } else {
        words += "No public odds for this card, so no edges: --tote FILE gives the tote board before post.";
    }
    for (std::string& line : pageLines(words)) lines.push_back(std::move(line));
    return lines;
}

std::string oddsCsvHeader() {
    return csvRow({"track",
                   "date",
                   "race",
                   "horse",
                   "chance_pct",
                   "fair_odds",
                   "ESI",
                   "FSI",
                   "AvgClass",
                   "PCR",
                   "PCR bracketed",
                   "Rec",
                   "Ability Time seconds",
                   "Ability Time bracketed",
                   "morning_line",
                   "chance_low",
                   "chance_high",
                   "public_odds",
                   "combined_pct",
                   "edge",
                   "overlay"});
}

std::string oddsCsvRows(const std::vector<StatsRace>& card, const OddsModel& model, const OverlayRule& rule) {
    if (!tooFewForModel(model).empty()) return "";
    std::string csv;
    for (const StatsRace& race : card) {
        for (const HorseOdds& c : raceOdds(model, race, rule)) {
            const StatsHorse& h = race.horses[c.horse];
            csv += csvRow({spreadsheetText(race.track),
                           spreadsheetText(race.dateText),
                           std::to_string(race.raceNumber),
                           spreadsheetText(h.name),
                           fixedText(100 * c.chance, 1),
                           fairOdds(c.chance),
                           number(h.esi),
                           number(h.fsi),
                           h.avgClass ? avgClassText(*h.avgClass) : "",
                           number(h.pcr),
                           yesNo(h.ratingBracketed),
                           std::string(markText(h.rec)),
                           fixedText(h.abilitySeconds, 1),
                           yesNo(h.abilityBracketed),
                           h.morningLine ? fixedText(*h.morningLine, 2) : "",
                           percent(c.interval.low),
                           percent(c.interval.high),
                           c.publicOdds ? publicOddsDecimal(*c.publicOdds) : "",
                           c.combined ? percent(*c.combined) : "",
                           c.edge ? fixedText(*c.edge, 3) : "",
                           yesNo(c.overlay)});
        }
    }
    return csv;
}

}  // namespace zeltran
