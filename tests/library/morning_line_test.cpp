// The morning line in the card library: stored and read with its horse, a
// library of version 2 given the column, and --export's cells of the
// public's odds.
#include <gtest/gtest.h>

#include "feed/library_export.hpp"
#include "library/library_fixtures.hpp"
#include "library/library_schema.hpp"
#include "library/sqlite_card_library.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;

TEST(MorningLine, StoredWithItsHorseAndLastInTheExport) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    LibraryRace race = test::sampleRace(3);
    race.horses[0].row.morningLine = 3.5;
    race.horses[2].row.morningLine = 12.0;
    SqliteCardLibrary library(file);
    library.store(race);
    const StoredRace stored = library.races().at(0);
    EXPECT_EQ(stored.race.horses[0].row.morningLine, 3.5);
    EXPECT_EQ(stored.race.horses[1].row.morningLine, std::nullopt);
    EXPECT_EQ(stored.race.horses[2].row.morningLine, 12.0);
    EXPECT_TRUE(libraryCsvHeader().ends_with(",AvgClass exact,morning_line,final_odds,simulated\r\n"));
    const std::string rows = libraryCsvRows(stored, false);
    EXPECT_NE(rows.find(",3.50,,no\r\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find(",12.00,,no\r\n"), std::string::npos) << rows;

    // Another morning line is a change: the race is stored again.
    race.horses[1].row.morningLine = 6.0;
    library.store(race);
    EXPECT_EQ(library.races().at(0).race.horses[1].row.morningLine, 6.0);
}

// The morning line of a past-performance file, else the results'; the final
// odds as decimals, four places where two are not exact; the mark on
// every row.
TEST(MorningLine, TheExportsOddsCellsComeLastAsDecimals) {
    StoredRace race{test::sampleRace(1, 4),
                    RaceResults{4, {{1, 1, false, 640, 400, 300}, {2, 2, false, {}, 500, 300}}}};
    race.race.horses[0].row.morningLine = 3.0;
    race.results->horses[0].morningLine = Odds{9, 2};  // the past-performance file's comes first
    race.results->horses[0].finalOdds = Odds{11, 5};
    race.results->horses[1].morningLine = Odds{1, 9};
    race.results->horses[1].finalOdds = Odds{51, 20};
    const std::string rows = libraryCsvRows(race, true);
    const auto ends = [&rows](std::size_t line) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < line; ++i) at = rows.find('\n', at) + 1;
        const std::string row = rows.substr(at, rows.find('\n', at) - at);
        std::string last = row;
        for (int cell = 0; cell < 3; ++cell) last = last.substr(0, last.rfind(','));
        return row.substr(last.size());
    };
    EXPECT_EQ(ends(0), ",3.00,2.20,yes\r");
    EXPECT_EQ(ends(1), ",0.1111,2.55,yes\r");
    EXPECT_EQ(ends(2), ",,,yes\r");
}

TEST(MorningLine, ALibraryOfVersionTwoGetsTheColumnEmpty) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    test::executeOn(file,
                    std::string(libraryMigrations()[0]) + std::string(libraryMigrations()[1]) +
                        "PRAGMA user_version = 2; PRAGMA application_id = " + std::to_string(libraryApplicationId) +
                        ";"
                        "INSERT INTO races VALUES (1, 'SARATOGA', 46247, 3, '08/14/26', 3, 6.0, ' (6 furlongs)',"
                        " '/tmp/a.journal', 30, 39, 1, NULL);"
                        "INSERT INTO horses VALUES (1, 1, 'LAST OWL', 60, 70, -0.4, 123, 0, '+', ' ', '-', 70.2,"
                        " 70.4, 1, '');");
    SqliteCardLibrary library(file);
    EXPECT_EQ(test::queryValue(file, "PRAGMA user_version"), libraryVersion());
    EXPECT_GE(libraryVersion(), 3);
    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0].race.horses.at(0).row.name, "LAST OWL");
    EXPECT_EQ(races[0].race.horses.at(0).row.morningLine, std::nullopt);
}

}  // namespace
}  // namespace zeltran
