// What a spreadsheet can do with --export: the library's rows read back by
// their column names rebuild every figure --stats ranks and every number of
// the odds model, exactly as the program works them out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "csv/csv_text.hpp"
#include "feed/library_export.hpp"
#include "numbers/conversions.hpp"
#include "race/race_results.hpp"
#include "race_simulator.hpp"
#include "stats/figure_stats.hpp"
#include "stats/model_check.hpp"
#include "stats/model_text.hpp"
#include "stats/stats_csv.hpp"
#include "stats_modes/library_races.hpp"

namespace zeltran {
namespace {

const std::vector<StoredRace>& library() {
    static const std::vector<StoredRace> races = [] {
        sim::Options options;
        options.races = 400;
        options.programRatings = false;  // AvgClass as the net points over the races: thirds, sevenths
        std::vector<StoredRace> stored = sim::storedRaces(sim::simulateLibrary(options));
        stored.back().results.reset();  // one race without results yet
        return stored;
    }();
    return races;
}

std::string exported() {
    std::string csv = libraryCsvHeader();
    for (const StoredRace& race : library()) csv += libraryCsvRows(race, true);
    return csv;
}

// A text cell less the apostrophe that keeps a spreadsheet from a formula.
std::string text(const std::string& cell) { return cell.starts_with('\'') ? cell.substr(1) : cell; }

std::optional<std::int16_t> whole(const std::string& cell) {
    if (cell.empty()) return std::nullopt;
    return static_cast<std::int16_t>(std::stoi(cell));
}

Rec recOf(const std::string& cell) {
    for (Rec rec : {Rec::plus, Rec::neutral, Rec::minus, Rec::fitAfterLayoff}) {
        if (markText(rec) == cell) return rec;
    }
    return Rec::unrated;
}

// The races of the export, AvgClass taken from `avgClassColumn`.
std::vector<StatsRace> racesOfExport(const std::string& csv, const std::string& avgClassColumn) {
    const CsvRead read = readCsv(csv);
    EXPECT_FALSE(read.badLine);
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < read.records.at(0).fields.size(); ++i) column[read.records[0].fields[i]] = i;
    std::vector<StatsRace> races;
    for (std::size_t r = 1; r < read.records.size(); ++r) {
        const std::vector<std::string>& row = read.records[r].fields;
        const auto cell = [&](const std::string& name) -> const std::string& { return row.at(column.at(name)); };
        const std::string track = text(cell("track"));
        const auto day = static_cast<std::int32_t>(dayNumber(text(cell("date"))));
        const auto number = static_cast<std::int16_t>(std::stoi(cell("race")));
        if (races.empty() || races.back().track != track || races.back().raceDay != day ||
            races.back().raceNumber != number) {
            StatsRace race;
            race.track = track;
            race.raceDay = day;
            race.raceNumber = number;
            race.hasResults = !cell("starters").empty();
            if (race.hasResults) race.starters = std::stoi(cell("starters"));
            races.push_back(race);
        }
        StatsHorse h;
        h.name = text(cell("name"));
        h.esi = whole(cell("ESI"));
        h.fsi = whole(cell("FSI"));
        if (!cell(avgClassColumn).empty()) h.avgClass = std::strtof(cell(avgClassColumn).c_str(), nullptr);
        h.pcr = whole(cell("PCR"));
        h.ratingBracketed = cell("PCR bracketed") == "yes";
        h.rec = recOf(text(cell("Rec")));
        if (!cell("Ability Time seconds").empty())
            h.abilitySeconds = std::strtod(cell("Ability Time seconds").c_str(), nullptr);
        h.abilityBracketed = cell("Ability Time bracketed") == "yes";
        h.scratched = cell("scratched") == "yes";
        if (!cell("finish").empty()) h.finish = std::stoi(cell("finish"));
        h.winCents = readDollars(cell("win_payoff"));
        h.placeCents = readDollars(cell("place_payoff"));
        h.showCents = readDollars(cell("show_payoff"));
        races.back().horses.push_back(h);
    }
    return races;
}

std::vector<std::string> modelLines(const std::vector<StatsRace>& races) {
    return modelText(fitOddsModel(races), checkModel(races));
}

TEST(ExportRebuild, TheStatisticsAndTheModelComeBackFromTheExportExactly) {
    const std::vector<StatsRace> own = statsRacesOf(library());
    const std::vector<StatsRace> rebuilt = racesOfExport(exported(), "AvgClass exact");
    ASSERT_EQ(rebuilt.size(), own.size());
    // Every figure that is ranked, and the ranks themselves.
    for (std::size_t r = 0; r < own.size(); ++r) {
        for (Figure figure : allFigures) {
            ASSERT_EQ(figureRanks(rebuilt[r], figure), figureRanks(own[r], figure))
                << figureName(figure) << " race " << r;
        }
        for (std::size_t h = 0; h < own[r].horses.size(); ++h) {
            ASSERT_EQ(rebuilt[r].horses[h].avgClass, own[r].horses[h].avgClass) << "race " << r << " horse " << h;
        }
    }
    EXPECT_EQ(statsCsv(figureStats(rebuilt)), statsCsv(figureStats(own)));
    EXPECT_EQ(modelLines(rebuilt), modelLines(own));
}

// The column the table shows, rounded to a tenth, is not enough: that is
// why the exact one is there.
TEST(ExportRebuild, TheShownAvgClassAloneRanksOtherwise) {
    const std::vector<StatsRace> own = statsRacesOf(library());
    const std::vector<StatsRace> rounded = racesOfExport(exported(), "AvgClass");
    EXPECT_NE(statsCsv(figureStats(rounded)), statsCsv(figureStats(own)));
    EXPECT_NE(modelLines(rounded), modelLines(own));
}

}  // namespace
}  // namespace zeltran
