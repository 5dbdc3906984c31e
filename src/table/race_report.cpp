#include "table/race_report.hpp"

#include "console/product.hpp"
#include "numbers/using_format.hpp"
#include "race/records.hpp"
#include "table/horse_line.hpp"

namespace zeltran {
namespace {

constexpr std::string_view titleStars = "*********************  ";
constexpr std::string_view titleStarsAfter = "  ********************";
constexpr std::string_view headingAvg = "                                       Avg                    Abil";
constexpr std::string_view headingNames =
    "Odds   Horse                ESI  FSI  Class  PCR  Rec RL Str  Time   Comments";
constexpr std::string_view versionStars = "***********  Version ";
constexpr std::string_view versionStarsAfter = "  *  ";
constexpr std::string_view versionEnd = "  ***********";
constexpr std::size_t ruleWidth = 77;

static_assert(titleStars.size() + productName.size() + titleStarsAfter.size() == ruleWidth);
static_assert(headingNames.size() == ruleWidth && headingAvg.size() == 66);
static_assert(versionStars.size() + productVersion.size() + versionStarsAfter.size() + creditText.size() +
                  versionEnd.size() ==
              ruleWidth);

// Blanks before a line that starts at the given column.
std::string at(int column, std::string_view text) {
    return std::string(static_cast<std::size_t>(column - 1), ' ').append(text);
}

}  // namespace

RaceReport raceReport(const RaceCard& card, const HorseTable& table, int ratedCount, int closingEmptyLines) {
    const std::string doubleRule(ruleWidth, '=');
    RaceReport lines;
    lines.reserve(18 + static_cast<std::size_t>(ratedCount) + static_cast<std::size_t>(closingEmptyLines));
    lines.emplace_back();
    lines.push_back(at(3, doubleRule));
    lines.push_back(at(3, std::string(titleStars).append(productName).append(titleStarsAfter)));
    lines.push_back(at(3, doubleRule));
    lines.emplace_back();
    lines.push_back(at(3, "Track:     " + card.track));
    lines.push_back(at(3, "Date:      " + card.dateText));
    lines.push_back(at(3, "Race No.: " + integerText(card.raceNumber) + card.distanceText));
    lines.emplace_back();
    lines.push_back(at(3, headingAvg));
    lines.push_back(at(3, headingNames));
    lines.push_back(at(3, std::string(ruleWidth, '-')));
    lines.emplace_back();
    for (int i = 1; i <= ratedCount; ++i) lines.push_back(at(10, horseLine(table.row(i), 2)));
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back(at(3, doubleRule));
    lines.push_back(at(3, std::string(versionStars)
                              .append(productVersion)
                              .append(versionStarsAfter)
                              .append(creditText)
                              .append(versionEnd)));
    lines.push_back(at(3, doubleRule));
    for (int i = 0; i < closingEmptyLines; ++i) lines.emplace_back();
    return lines;
}

std::string reportBytes(const RaceReport& report) {
    std::string bytes;
    for (const std::string& line : report) bytes.append(line).append("\r\n");
    return bytes;
}

}  // namespace zeltran
