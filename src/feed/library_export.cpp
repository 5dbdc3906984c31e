#include "feed/library_export.hpp"

#include <cstdio>
#include <vector>

#include "csv/csv_text.hpp"
#include "race/race_results.hpp"
#include "table/figures_csv.hpp"

namespace zeltran {
namespace {

std::string optionalDollars(const std::optional<Cents>& cents) { return cents ? dollarsText(*cents) : std::string(); }

std::vector<std::string> resultCells(const std::optional<RaceResults>& results, int entry) {
    if (!results) return std::vector<std::string>(6);
    for (const HorseResult& horse : results->horses) {
        if (horse.entry != entry) continue;
        return {horse.finish ? std::to_string(*horse.finish) : std::string(),
                horse.scratched ? "yes" : "no",
                std::to_string(results->starters),
                optionalDollars(horse.win),
                optionalDollars(horse.place),
                optionalDollars(horse.show)};
    }
    // A horse the results left out: no finish, no payoff.
    return {"", "no", std::to_string(results->starters), "", "", ""};
}

// Odds to 1 as a data file gives them: two decimals.
std::string oddsText(double odds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", odds);
    return text;
}

}  // namespace

std::string libraryCsvHeader() {
    std::vector<std::string> cells = figuresCsvHeaderCells();
    for (const char* cell : {"finish", "scratched", "starters", "win_payoff", "place_payoff", "show_payoff",
                             "AvgClass exact", "morning_line"})
        cells.emplace_back(cell);
    return csvRow(cells);
}

std::string libraryCsvRows(const StoredRace& race) {
    std::string rows;
    int entry = 0;
    for (const LibraryHorse& horse : race.race.horses) {
        std::vector<std::string> cells = figuresCsvCells(race.race.card, horse.row, ++entry);
        for (std::string& cell : resultCells(race.results, entry)) cells.push_back(std::move(cell));
        // Last, so that every column before keeps its place.
        const HorseFigures& r = horse.row.figures;
        cells.push_back(r.ratingsWorkedOut ? exactSingleText(r.avgClass) : std::string());
        cells.push_back(horse.row.morningLine ? oddsText(*horse.row.morningLine) : std::string());
        rows += csvRow(cells);
    }
    return rows;
}

void exportLibrary(CardLibrary& library, const WriteText& out) {
    out(libraryCsvHeader());
    library.eachRace({}, [&out](const StoredRace& race) { out(libraryCsvRows(race)); });
}

}  // namespace zeltran
