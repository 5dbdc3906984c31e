// The library streamed race by race, its filter asked in SQL: the same
// races, and byte for byte the same --stats and --export, as the library
// read whole and filtered afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "feed/library_export.hpp"
#include "numbers/conversions.hpp"
#include "race/distances.hpp"
#include "stats/figure_stats.hpp"
#include "stats/hand_worked_library.hpp"
#include "stats/model_check.hpp"
#include "stats/model_rows.hpp"
#include "stats/model_text.hpp"
#include "stats/race_filter.hpp"
#include "stats/second_stage.hpp"
#include "stats/stats_csv.hpp"
#include "stats/stats_text.hpp"
#include "stats_modes/library_races.hpp"
#include "stats_modes/stats_modes.hpp"
#include "stats_modes/stored_library.hpp"
#include "tools/simulated_library.hpp"

namespace zeltran {
namespace {

// The hand-worked races spread over three tracks, sprints and routes (the
// longest sprint and the shortest route among them), a race without
// results and one whose results are incomplete: what every filter cuts.
std::vector<StoredRace> filterFixture() {
    std::vector<StatsRace> races = test::handWorkedLibrary();
    // AQU 1001/1 1002/2 1003/3, SAR 1003/1 1005/2, BEL 1006/1 1006/2
    const std::int16_t codes[] = {3, 9, longestSprintCode, longestSprintCode + 1, 3, 12, 1};
    races[3].track = "SAR";
    races[3].raceDay = 1003;
    races[3].raceNumber = 1;
    races[4].track = "SAR";
    races[4].raceNumber = 2;
    races[5].track = "BEL";
    races[5].raceNumber = 1;
    races[5].hasResults = false;
    StatsRace incomplete = races[0];
    incomplete.track = "BEL";
    incomplete.raceDay = 1006;
    incomplete.raceNumber = 2;
    incomplete.horses[2].finish.reset();
    races.push_back(incomplete);
    std::vector<StoredRace> stored;
    for (std::size_t i = 0; i < races.size(); ++i) stored.push_back(test::storedOf(races[i], codes[i]));
    return stored;
}

std::string keyText(const RaceCard& card) {
    return card.track + " " + std::to_string(static_cast<int>(card.raceDay)) + "/" + std::to_string(card.raceNumber);
}

RaceFilter filterOf(std::optional<std::string> track, std::optional<std::int32_t> since,
                    std::optional<std::int32_t> until, RaceFilter::Length length = RaceFilter::Length::any,
                    bool withResults = false) {
    RaceFilter filter;
    filter.track = std::move(track);
    filter.since = since;
    filter.until = until;
    filter.length = length;
    filter.withResults = withResults;
    return filter;
}

StatsRequest requestOf(const RaceFilter& filter, bool csv = false) {
    StatsRequest request;
    request.filter = filter;
    request.csv = csv;
    return request;
}

TEST(StreamedLibrary, TheFilterInSqlTakesTheRacesTheOldFilterTook) {
    using L = RaceFilter::Length;
    const std::nullopt_t none = std::nullopt;
    const struct {
        RaceFilter filter;
        std::vector<std::string> races;
    } cases[] = {
        {{}, {"AQU 1001/1", "AQU 1002/2", "AQU 1003/3", "BEL 1006/1", "BEL 1006/2", "SAR 1003/1", "SAR 1005/2"}},
        {filterOf("AQU", none, none), {"AQU 1001/1", "AQU 1002/2", "AQU 1003/3"}},
        // A track is the whole name, case and all.
        {filterOf("AQ", none, none), {}},
        {filterOf("aqu", none, none), {}},
        // Both ends of the span are in it.
        {filterOf(none, 1003, none), {"AQU 1003/3", "BEL 1006/1", "BEL 1006/2", "SAR 1003/1", "SAR 1005/2"}},
        {filterOf(none, none, 1003), {"AQU 1001/1", "AQU 1002/2", "AQU 1003/3", "SAR 1003/1"}},
        {filterOf(none, 1003, 1003), {"AQU 1003/3", "SAR 1003/1"}},
        {filterOf(none, 1004, 1004), {}},
        {filterOf(none, 1005, 1003), {}},
        {filterOf(none, none, none, L::sprints), {"AQU 1001/1", "AQU 1003/3", "BEL 1006/2", "SAR 1005/2"}},
        {filterOf(none, none, none, L::routes), {"AQU 1002/2", "BEL 1006/1", "SAR 1003/1"}},
        {filterOf("SAR", none, none, L::routes), {"SAR 1003/1"}},
        {filterOf("AQU", 1002, none, L::sprints), {"AQU 1003/3"}},
        {filterOf("BEL", 1002, 1006, L::any, true), {"BEL 1006/2"}},
        {filterOf(none, 1001, 1005, L::routes, true), {"AQU 1002/2", "SAR 1003/1"}},
        {filterOf(none, none, none, L::any, true),
         {"AQU 1001/1", "AQU 1002/2", "AQU 1003/3", "BEL 1006/2", "SAR 1003/1", "SAR 1005/2"}},
        {filterOf("NOPE", none, none), {}},
    };
    test::StoredLibrary stored(filterFixture());
    const std::vector<StoredRace> whole = stored.library().races();
    for (const auto& c : cases) {
        std::vector<std::string> streamed;
        stored.library().eachRace(c.filter,
                                  [&](const StoredRace& race) { streamed.push_back(keyText(race.race.card)); });
        EXPECT_EQ(streamed, c.races) << scopeText(requestOf(c.filter));
        std::vector<std::string> filtered;
        for (const StoredRace& race : whole) {
            if (matches(statsRaceOf(race), c.filter)) filtered.push_back(keyText(race.race.card));
        }
        EXPECT_EQ(filtered, c.races) << scopeText(requestOf(c.filter));
    }
}

// --stats as it was worked out over the whole library read at once.
std::string statsAsBefore(const std::vector<StoredRace>& library, const StatsRequest& request) {
    const std::vector<StatsRace> all = statsRacesOf(library);
    const std::vector<StatsRace> races = racesWithResults(all, request.filter);
    const FigureStats stats = figureStats(races);
    if (request.csv && !request.model) return statsCsv(stats);
    ModelRows data;
    PublicRows crowd;
    if (request.model)
        for (const StatsRace& race : races) crowd.add(race, data);
    const OddsModel model = request.model ? fitOddsModel(data) : OddsModel{};
    const bool enough = request.model && tooFewForModel(model).empty();
    const std::optional<SecondStage> stage = enough ? fitSecondStage(data, crowd, model.coefficients) : std::nullopt;
    if (request.csv) return modelCsv(model, stage);
    const long long others = stats.races > 0 ? 0 : std::count_if(all.begin(), all.end(), [](const StatsRace& race) {
        return resultsState(race) == ResultsState::complete;
    });
    std::string text;
    for (const std::string& line : statsText(stats, scopeText(request), others, request.unicode)) text += line + "\n";
    if (!request.model) return text;
    text += "\n";
    const std::optional<ModelCheck> check = enough ? checkModel(data, model.coefficients) : std::nullopt;
    for (const std::string& line : modelText(model, check, request.unicode)) text += line + "\n";
    if (!enough) return text;
    text += "\n";
    const std::optional<SecondStageCheck> stageCheck =
        stage ? checkSecondStage(data, crowd, model.coefficients) : std::nullopt;
    for (const std::string& line : secondStageText(stage, stageCheck, crowd.races(), request.unicode))
        text += line + "\n";
    return text;
}

std::vector<StoredRace> byKey(std::vector<StoredRace> races) {
    std::stable_sort(races.begin(), races.end(),
                     [](const StoredRace& a, const StoredRace& b) { return keyOf(a.race.card) < keyOf(b.race.card); });
    return races;
}

// The simulated library with a race without results, and one whose
// results leave a horse out.
const std::vector<StoredRace>& simulated() {
    static const std::vector<StoredRace> races = [] {
        std::vector<StoredRace> library = test::simulatedStoredRaces();
        library[5].results.reset();
        library[7].results->horses.pop_back();
        return library;
    }();
    return races;
}

SqliteCardLibrary& storedSimulated() {
    static test::StoredLibrary stored(simulated());
    return stored.library();
}

// The simulated library's days, a third and two thirds of the way.
std::pair<std::int32_t, std::int32_t> middleDays(const std::vector<StoredRace>& races) {
    std::vector<std::int32_t> days;
    for (const StoredRace& race : races) days.push_back(keyOf(race.race.card).raceDay);
    std::sort(days.begin(), days.end());
    return {days[days.size() / 3], days[2 * days.size() / 3]};
}

// The text for every filter; the CSV and the model, which print what the
// same streamed races gave, for a few.
TEST(StreamedStats, TheSameTextCsvAndModelAsTheLibraryReadWhole) {
    using L = RaceFilter::Length;
    const std::nullopt_t none = std::nullopt;
    const auto [third, twoThirds] = middleDays(simulated());
    test::StoredLibrary handWorked(filterFixture());
    const auto asked = [](const RaceFilter& filter, bool csv = false, bool model = false) {
        StatsRequest request = requestOf(filter, csv);
        request.model = model;
        return request;
    };
    const struct {
        std::string name;
        CardLibrary& library;
        std::vector<StoredRace> races;
        std::vector<StatsRequest> requests;
    } libraries[] = {
        {"hand-worked",
         handWorked.library(),
         byKey(filterFixture()),
         {asked({}), asked({}, true), asked(filterOf("AQU", none, none)), asked(filterOf(none, 1003, 1005), true),
          asked(filterOf(none, none, none, L::routes)), asked(filterOf("SAR", 1003, none, L::sprints)),
          asked(filterOf("NOPE", none, none))}},
        {"simulated",
         storedSimulated(),
         byKey(simulated()),
         {asked({}), asked(filterOf("BEL", none, none), false, true), asked(filterOf(none, third, twoThirds)),
          asked(filterOf("SAR", none, third, L::sprints), true), asked(filterOf("AQU", none, none), true, true)}},
    };
    for (const auto& library : libraries) {
        for (const StatsRequest& request : library.requests) {
            SCOPED_TRACE(library.name + ": " + scopeText(request) + (request.csv ? ", CSV" : "") +
                         (request.model ? ", model" : ""));
            std::string out;
            writeStats(library.library, request, [&](std::string_view text) { out += text; });
            EXPECT_EQ(out, statsAsBefore(library.races, request));
            if (request.model && !request.csv) {
                EXPECT_NE(out.find("\nThe odds model: a conditional logit fitted on "), std::string::npos);
            }
            if (request.model && request.csv) {
                EXPECT_NE(out.find("\r\npublic,"), std::string::npos);
            }
        }
    }
}

// The storage one streamed race leaves is the next one's: its final odds,
// tote odds and payoffs go with it.
TEST(StreamedLibrary, ARaceReadIntoTheStorageOfTheOneBeforeKeepsNothingOfIt) {
    std::vector<StatsRace> races = test::handWorkedLibrary();
    for (StatsHorse& h : races[0].horses) h.finalOdds = 4.5;
    StatsRace plain = races[1];
    for (StatsHorse& h : plain.horses) {
        h.winCents.reset();
        h.placeCents.reset();
        h.showCents.reset();
    }
    StatsRace into;
    readStatsRace(test::storedOf(races[0]), into);
    for (StatsHorse& h : into.horses) h.toteOdds = 3.0;  // as a tote file gives them
    readStatsRace(test::storedOf(plain), into);
    for (const StatsHorse& h : into.horses) {
        SCOPED_TRACE(h.name);
        EXPECT_FALSE(h.finalOdds);
        EXPECT_FALSE(h.toteOdds);
        EXPECT_FALSE(h.winCents || h.placeCents || h.showCents);
    }
    // The same race read fresh.
    EXPECT_EQ(statsCsv(figureStats({into})), statsCsv(figureStats({statsRaceOf(test::storedOf(plain))})));
}

// A thousand of the simulated races: every track, results of every kind.
TEST(StreamedExport, TheSameCsvAsTheLibraryReadWhole) {
    const std::vector<StoredRace> some(simulated().begin(), simulated().begin() + 1000);
    for (const std::vector<StoredRace>& races : {filterFixture(), some}) {
        test::StoredLibrary stored(races);
        std::string streamed;
        exportLibrary(stored.library(), [&](std::string_view text) { streamed += text; });
        std::string whole = libraryCsvHeader();
        for (const StoredRace& race : byKey(races)) whole += libraryCsvRows(race, stored.library().simulated());
        EXPECT_EQ(streamed, whole);
    }
}

}  // namespace
}  // namespace zeltran
