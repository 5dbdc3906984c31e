#include "stats/tote_board.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

#include "csv/csv_text.hpp"

namespace zeltran {
namespace {

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string capitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Names from outside as messages show them: no control characters.
std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text) out += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    return out;
}

constexpr std::array<std::string_view, 3> columnNames = {"race", "horse", "odds"};

Failure<std::string> bad(int line, const std::string& why) {
    return failed("line " + std::to_string(line) + ": " + why);
}

}  // namespace

Outcome<std::vector<ToteLine>> readToteBoard(std::string_view csv) {
    const CsvRead read = readCsv(csv);
    const std::string columns = " (" + std::string(toteCsvColumns) + ")";
    if (read.records.empty()) return bad(1, "no header line" + columns);
    std::array<std::optional<std::size_t>, columnNames.size()> at;
    const CsvRecord& header = read.records.front();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = trimmed(header.fields[i]);
        const auto* found = std::find(columnNames.begin(), columnNames.end(), name);
        if (found == columnNames.end())
            return bad(header.line, "\"" + shown(name) + "\" is no column of a tote file" + columns);
        auto& column = at[static_cast<std::size_t>(found - columnNames.begin())];
        if (column) return bad(header.line, "the header names the column " + name + " twice");
        column = i;
    }
    for (std::size_t c = 0; c < columnNames.size(); ++c)
        if (!at[c]) return bad(header.line, "the header has no column " + std::string(columnNames[c]) + columns);

    std::vector<ToteLine> lines;
    std::map<std::pair<std::int16_t, std::string>, int> lineOf;
    for (std::size_t r = 1; r < read.records.size(); ++r) {
        const CsvRecord& record = read.records[r];
        if (record.fields.size() != header.fields.size())
            return bad(record.line, std::to_string(record.fields.size()) + " cells where the header has " +
                                        std::to_string(header.fields.size()));
        const auto cell = [&](std::size_t c) { return trimmed(record.fields[*at[c]]); };
        ToteLine line;
        line.line = record.line;
        const std::string race = cell(0);
        if (race.empty() || race.size() > 4 || race.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(race) < 1)
            return bad(record.line, "\"" + shown(race) + "\" is no race number");
        line.race = static_cast<std::int16_t>(std::stoi(race));
        line.horse = capitals(cell(1));
        if (line.horse.empty()) return bad(record.line, "no horse named");
        const std::string odds = cell(2);
        const Outcome<Odds> typed = readOdds(odds);
        if (!typed)
            return bad(record.line,
                       "the odds of " + shown(line.horse) + " are \"" + shown(odds) + "\": " + *typed.problem());
        line.odds = *typed;
        const auto [earlier, first] = lineOf.emplace(std::pair{line.race, line.horse}, record.line);
        if (!first)
            return bad(record.line, shown(line.horse) + " of race " + race + " has a line already, line " +
                                        std::to_string(earlier->second));
        lines.push_back(std::move(line));
    }
    if (read.badLine) return bad(*read.badLine, "a quote is left open, or text follows a closing quote");
    return lines;
}

Outcome<int> applyToteBoard(const std::vector<ToteLine>& board, std::vector<StatsRace>& races) {
    std::vector<std::pair<StatsHorse*, double>> given;
    for (const ToteLine& line : board) {
        const auto race =
            std::find_if(races.begin(), races.end(), [&](const StatsRace& r) { return r.raceNumber == line.race; });
        if (race == races.end()) return bad(line.line, "the card has no race " + std::to_string(line.race));
        std::vector<StatsHorse*> named;
        for (StatsRace& r : races) {
            if (r.raceNumber != line.race) continue;
            for (StatsHorse& h : r.horses)
                if (h.name == line.horse) named.push_back(&h);
        }
        if (named.empty())
            return bad(line.line, "no rated horse " + shown(line.horse) + " in race " + std::to_string(line.race) +
                                      " of the card");
        if (named.size() > 1)
            return bad(line.line, std::to_string(named.size()) + " rated horses of race " + std::to_string(line.race) +
                                      " are named " + shown(line.horse) + ": the tote file cannot tell them apart");
        given.emplace_back(named.front(), line.odds.toOne());
    }
    for (const auto& [horse, odds] : given) horse->toteOdds = odds;
    return static_cast<int>(given.size());
}

}  // namespace zeltran
