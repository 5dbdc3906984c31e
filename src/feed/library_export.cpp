#include "feed/library_export.hpp"

#include <cstdio>
#include <vector>

#include "csv/csv_text.hpp"
#include "race/race_results.hpp"
#include "race/tote_odds.hpp"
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
std::string decimalOdds(double odds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", odds);
    return text;
}

const HorseResult* resultOf(const std::optional<RaceResults>& results, int entry) {
    if (!results) return nullptr;
    for (const HorseResult& horse : results->horses)
        if (horse.entry == entry) return &horse;
    return nullptr;
}

}  // namespace

std::string libraryCsvHeader() {
    std::vector<std::string> cells = figuresCsvHeaderCells();
    for (const char* cell : {"finish", "scratched", "starters", "win_payoff", "place_payoff", "show_payoff",
                             "AvgClass exact", "morning_line", "final_odds", "simulated"})
        cells.emplace_back(cell);
    return csvRow(cells);
}

std::string libraryCsvRows(const StoredRace& race, bool simulated) {
    std::string rows;
    int entry = 0;
    for (const LibraryHorse& horse : race.race.horses) {
        std::vector<std::string> cells = figuresCsvCells(race.race.card, horse.row, ++entry);
        for (std::string& cell : resultCells(race.results, entry)) cells.push_back(std::move(cell));
        // Last, so that every column before keeps its place.
        const HorseFigures& r = horse.row.figures;
        cells.push_back(r.ratingsWorkedOut ? exactSingleText(r.avgClass) : std::string());
        // The past-performance file's morning line, else the results'.
        const HorseResult* result = resultOf(race.results, entry);
        if (horse.row.morningLine) {
            cells.push_back(decimalOdds(*horse.row.morningLine));
        } else {
            cells.push_back(result && result->morningLine ? oddsDecimalText(*result->morningLine) : std::string());
        }
        cells.push_back(result && result->finalOdds ? oddsDecimalText(*result->finalOdds) : std::string());
        cells.emplace_back(simulated ? "yes" : "no");
        rows += csvRow(cells);
    }
    return rows;
}

void exportLibrary(CardLibrary& library, const WriteText& out) {
    const bool simulated = library.simulated();
    out(libraryCsvHeader());
    library.eachRace({}, [&out, simulated](const StoredRace& race) { out(libraryCsvRows(race, simulated)); });
}

}  // namespace zeltran
