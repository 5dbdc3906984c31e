// The library's races given one at a time: each read into the storage of the
// one before and keeping nothing of it; and the indexes its filters use, in
// a new library and in one brought up from every earlier version.
#include <gtest/gtest.h>

#include "feed/library_export.hpp"
#include "library/library_fixtures.hpp"
#include "library/library_schema.hpp"
#include "library/sqlite_card_library.hpp"
#include "library/sqlite_db.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using Use = SqliteCardLibrary::Use;
using test::sampleRace;

// Every table and index as SQLite keeps its SQL, a line each.
std::string schemaOf(const fs::path& file) {
    SqliteDb db(file.string(), SqliteDb::Access::readOnly);
    Statement rows(db, "SELECT type, name, tbl_name, coalesce(sql, '') AS sql FROM sqlite_schema ORDER BY name");
    std::string schema;
    while (rows.step()) {
        schema += rows.text("type") + " " + rows.text("name") + " on " + rows.text("tbl_name") + ": " +
                  rows.text("sql") + "\n";
    }
    return schema;
}

void writeVersion(const fs::path& file, int version) {
    std::string sql;
    for (int i = 0; i < version; ++i) sql += libraryMigrations()[static_cast<std::size_t>(i)];
    test::executeOn(file, sql + "PRAGMA user_version = " + std::to_string(version) +
                              "; PRAGMA application_id = " + std::to_string(libraryApplicationId));
}

TEST(StreamedRaces, EveryEarlierVersionComesUpToTheTablesAndIndexesOfANewLibrary) {
    test::TempDir dir;
    const fs::path made = dir.path() / "new.sqlite";
    { const SqliteCardLibrary library(made); }
    const std::string schema = schemaOf(made);
    EXPECT_NE(schema.find("index races_by_day on races: "), std::string::npos) << schema;
    for (int version = 1; version < libraryVersion(); ++version) {
        for (const Use use : {Use::write, Use::read}) {
            SCOPED_TRACE("version " + std::to_string(version) + (use == Use::write ? ", a writer" : ", a reader"));
            const fs::path file = dir.path() / ("v" + std::to_string(version) + (use == Use::write ? "w" : "r"));
            writeVersion(file, version);
            SqliteCardLibrary(file, use).races();
            EXPECT_EQ(schemaOf(file), schema);
            EXPECT_EQ(test::queryValue(file, "PRAGMA user_version"), libraryVersion());
        }
    }
}

// A long race with every optional value after a short one without, and
// back: what one race had never shows in the next.
TEST(StreamedRaces, EachRaceKeepsNothingOfTheOneBefore) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    std::vector<LibraryRace> races = {sampleRace(1, 6), sampleRace(2, 2), sampleRace(3, 4), sampleRace(4, 1)};
    for (LibraryHorse& horse : races[0].horses) horse.row.morningLine = 3.5;
    races[1].journal = "";
    races[1].card.distanceText = " (1 1/16 miles)";
    for (LibraryHorse& horse : races[1].horses) {
        horse.abilitySeconds.reset();
        horse.row.figures = HorseFigures{};
    }
    races[2].horses[3].row.figures.comments = "a comment longer than any before it, so that it grows";
    library.storeRaces(races);
    const RaceResults first{6, {{1, 1, false, 640, 420, 300}, {2, std::nullopt, true, {}, {}, {}}}};
    const RaceResults third{4, {{4, 1, false, 900, 500, 300}}};
    library.storeResults({{keyOf(races[0].card), first}, {keyOf(races[2].card), third}});

    std::size_t at = 0;
    library.eachRace({}, [&](const StoredRace& read) {
        ASSERT_LT(at, races.size());
        const LibraryRace& race = races[at];
        SCOPED_TRACE("race " + std::to_string(race.card.raceNumber));
        EXPECT_EQ(keyOf(read.race.card), keyOf(race.card));
        EXPECT_EQ(read.race.card.distanceText, race.card.distanceText);
        EXPECT_EQ(read.race.journal, race.journal);
        EXPECT_EQ(read.race.horses, race.horses);
        EXPECT_EQ(read.results, at == 0 ? std::optional(first) : at == 2 ? std::optional(third) : std::nullopt);
        ++at;
    });
    EXPECT_EQ(at, races.size());
}

// Damage met halfway through the horses: the rows of the races before it
// stand, each race whole, and the fault names the file as the check does.
TEST(StreamedRaces, AnExportThatMeetsDamageKeepsTheWholeRacesBeforeIt) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    std::vector<std::string> prefixes = {libraryCsvHeader()};
    {
        SqliteCardLibrary library(file);
        std::vector<LibraryRace> races;
        for (std::int16_t number = 1; number <= 300; ++number) races.push_back(sampleRace(number, 10));
        library.storeRaces(races);
        library.eachRace(
            {}, [&](const StoredRace& race) { prefixes.push_back(prefixes.back() + libraryCsvRows(race, false)); });
    }
    const std::int64_t page = test::queryValue(
        file,
        "SELECT pageno FROM dbstat WHERE name = 'horses' AND pagetype = 'leaf' ORDER BY pageno"
        " LIMIT 1 OFFSET (SELECT count(*) / 2 FROM dbstat WHERE name = 'horses' AND pagetype = 'leaf')");
    ASSERT_GT(page, 1);
    const std::int64_t pageSize = test::queryValue(file, "PRAGMA page_size");
    std::string bytes = test::readFile(file);
    for (auto i = static_cast<std::size_t>((page - 1) * pageSize); i < static_cast<std::size_t>(page * pageSize);
         i += 7)
        bytes[i] = '\x5a';
    test::writeFile(file, bytes);

    std::string out;
    std::string fault = "no fault";
    try {
        SqliteCardLibrary library(file, Use::read);
        exportLibrary(library, [&](std::string_view text) { out += text; });
    } catch (const LibraryFault& thrown) {
        fault = thrown.message;
    }
    EXPECT_EQ(fault.rfind(file.string() + ": the card library is damaged (", 0), 0u) << fault;
    const auto whole = std::find(prefixes.begin(), prefixes.end(), out);
    ASSERT_NE(whole, prefixes.end()) << out.substr(out.size() - std::min<std::size_t>(out.size(), 300));
    EXPECT_GT(whole - prefixes.begin(), 1);
    EXPECT_LT(whole - prefixes.begin(), 300);
}

}  // namespace
}  // namespace zeltran
