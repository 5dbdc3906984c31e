#include "table/figures_csv.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "csv/csv_text.hpp"
#include "race/figure_text.hpp"
#include "race/records.hpp"

namespace zeltran {
namespace {

std::string plain(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// " (4-1/2 furlongs)" as "4-1/2 furlongs".
std::string lengthText(std::string_view distanceText) {
    std::string text = plain(distanceText);
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    return text;
}

// The time as shown is seconds and fifths ("70.2" is 70 2/5 seconds); for
// a route it is the mile less its first minute.
std::string secondsOf(const std::string& shown, bool route) {
    const std::size_t point = shown.find('.');
    if (shown.empty() || point == std::string::npos || point + 2 != shown.size()) return {};
    const bool negative = shown.front() == '-';
    const std::string whole = shown.substr(negative ? 1 : 0, point - (negative ? 1 : 0));
    if (whole.find_first_not_of("0123456789") != std::string::npos) return {};
    long tenths = std::atol(whole.c_str()) * 10 + long{shown[point + 1] - '0'} * 2;
    if (negative) tenths = -tenths;
    if (route) tenths += 600;
    const long magnitude = std::labs(tenths);
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

}  // namespace

std::vector<std::string> figuresCsvHeaderCells() {
    return {"track",
            "date",
            "race",
            "length",
            "horse",
            "name",
            "ESI",
            "FSI",
            "AvgClass",
            "PCR",
            "PCR bracketed",
            "Rec",
            "RL",
            "Str",
            "Ability Time",
            "Ability Time seconds",
            "Ability Time bracketed",
            "comments"};
}

std::string figuresCsvHeader() { return csvRow(figuresCsvHeaderCells()); }

std::string exactSingleText(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string abilityTimeSeconds(const RaceCard& card, const HorseFigures& figures) {
    return secondsOf(figureText("##.#", figures.abilityTime), targetKindOf(card) == TargetKind::route);
}

std::vector<std::string> figuresCsvCells(const RaceCard& card, const HorseRow& row, int number) {
    const HorseFigures& r = row.figures;
    // A horse of too few races has no ratings: empty cells, not 0s.
    const auto rating = [&](std::string_view format, double value) {
        return r.ratingsWorkedOut ? figureText(format, value) : std::string();
    };
    const std::string avgClass = r.ratingsWorkedOut ? avgClassText(r.avgClass) : std::string();
    return {spreadsheetText(card.track),   spreadsheetText(card.dateText), std::to_string(card.raceNumber),
            lengthText(card.distanceText), std::to_string(number),         spreadsheetText(row.name),
            rating("###", r.esi),          rating("###", r.fsi),           avgClass,
            rating("###", r.pcr),          yesNo(r.ratingInBrackets),      std::string(markText(r.rec)),
            std::string(markText(r.rl)),   std::string(markText(r.str)),   figureText("##.#", r.abilityTime),
            abilityTimeSeconds(card, r),   yesNo(r.abilityInBrackets),     spreadsheetText(r.comments)};
}

std::string figuresCsvRows(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
    std::string rows;
    for (int i = 1; i <= ratedCount; ++i) rows += csvRow(figuresCsvCells(card, table.row(i), i));
    return rows;
}

}  // namespace zeltran
