// The morning line in the card library: stored and read with its horse, a
// library of version 2 given the column, and --export's last cell.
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
    EXPECT_TRUE(libraryCsvHeader().ends_with(",AvgClass exact,morning_line\r\n"));
    const std::string rows = libraryCsvRows(stored);
    EXPECT_NE(rows.find(",3.50\r\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find(",12.00\r\n"), std::string::npos) << rows;

    // Another morning line is a change: the race is stored again.
    race.horses[1].row.morningLine = 6.0;
    library.store(race);
    EXPECT_EQ(library.races().at(0).race.horses[1].row.morningLine, 6.0);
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
