// A library of an earlier version opened by a mode that only reads: brought
// up to date first when it can be written, read as brought up to date when
// it cannot, and the refusals of a library that cannot serve kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "library/library_fixtures.hpp"
#include "library/library_schema.hpp"
#include "library/sqlite_card_library.hpp"
#include "support/file_size_limit.hpp"
#include "support/ordinary_user.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using Use = SqliteCardLibrary::Use;

// Race 1 with two horses named LAST OWL (entries 1 and 3) and a scratch;
// version 1 keeps its results by entry, with one of an entry the race no
// longer had, version 2 by name. `more` races of ten horses after it, every
// horse with a finish, make the file larger than its first pages.
void writeOlderLibrary(const fs::path& file, int version, int more = 0) {
    // The columns of version 1, which every later version has first.
    const std::string horses =
        "INSERT INTO horses (race_id, entry, name, esi, fsi, avg_class, pcr, pcr_bracketed, rec, rl, str,"
        " ability_time, ability_seconds, ability_bracketed, comments) ";
    std::string sql = "PRAGMA journal_mode = WAL;";
    for (int i = 0; i < version; ++i) sql += libraryMigrations()[static_cast<std::size_t>(i)];
    sql += "PRAGMA user_version = " + std::to_string(version) +
           "; PRAGMA application_id = " + std::to_string(libraryApplicationId) +
           ";"
           "INSERT INTO races VALUES (1, 'SARATOGA', 46247, 1, '08/14/26', 3, 6.0, ' (6 furlongs)',"
           " '/tmp/a.journal', 30, 39, 1, 8);";
    sql += horses + "VALUES (1, 1, 'LAST OWL', 60, 70, -0.4, 123, 0, '+', ' ', '-', 70.2, 70.4, 1, '');";
    sql += horses + "VALUES (1, 2, 'ROUTER', NULL, NULL, NULL, NULL, 1, '-', '+', ' ', 71.2, NULL, 0, 'w,');";
    sql += horses + "VALUES (1, 3, 'LAST OWL', 62, 68, 0.1, 125, 0, ' ', ' ', ' ', 72.0, 72.0, 0, '');";
    sql += "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(more + 1) +
           ") INSERT INTO races SELECT i, 'SARATOGA', 46247, i, '08/14/26', 3, 6.0, ' (6 furlongs)',"
           " '/tmp/a.journal', 10 * i, 10 * i + 9, 1, 10 FROM n WHERE " +
           std::to_string(more) + " > 0;";
    sql += "WITH RECURSIVE e(entry) AS (SELECT 1 UNION ALL SELECT entry + 1 FROM e WHERE entry < 10) " + horses +
           "SELECT r.id, e.entry, 'HORSE ' || r.id || '-' || e.entry, 60, 70, 0.0, 120, 0,"
           " ' ', ' ', ' ', 70.2, 70.4, 0, '' FROM races r, e WHERE r.id > 1;";
    if (version == 1) {
        sql +=
            "INSERT INTO results VALUES (1, 1, 3, 0, NULL, NULL, 300);"
            "INSERT INTO results VALUES (1, 2, NULL, 1, NULL, NULL, NULL);"
            "INSERT INTO results VALUES (1, 3, 1, 0, 1240, 620, 400);"
            "INSERT INTO results VALUES (1, 4, 2, 0, NULL, 380, 260);"
            "INSERT INTO results SELECT race_id, entry, entry, 0, NULL, NULL, NULL FROM horses WHERE race_id > 1;";
    } else {
        sql +=
            "INSERT INTO results VALUES (1, 'LAST OWL', 1, 3, 0, NULL, NULL, 300);"
            "INSERT INTO results VALUES (1, 'ROUTER', 1, NULL, 1, NULL, NULL, NULL);"
            "INSERT INTO results VALUES (1, 'LAST OWL', 2, 1, 0, 1240, 620, 400);"
            "INSERT INTO results SELECT race_id, name, 1, entry, 0, NULL, NULL, NULL FROM horses"
            " WHERE race_id > 1;";
    }
    test::executeOn(file, sql);
}

const RaceResults raceOne{
    8, {{1, 3, false, {}, {}, 300}, {2, std::nullopt, true, {}, {}, {}}, {3, 1, false, 1240, 620, 400}}};

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

std::string faultOf(const fs::path& file) {
    try {
        SqliteCardLibrary(file, Use::read).races();
    } catch (const LibraryFault& fault) {
        return fault.message;
    }
    return "no fault";
}

// Brought up to date as a run brings it, row for row, in one transaction of
// the reader's, which then reads it as readers do: nothing left beside it.
TEST(OlderLibrary, AReaderBringsOneThatCanBeWrittenUpToDateFirst) {
    for (const int version : {1, 2, 3}) {
        SCOPED_TRACE("version " + std::to_string(version));
        test::TempDir dir;
        const fs::path file = dir.path() / "cards.sqlite";
        const fs::path byRun = dir.path() / "run" / "cards.sqlite";
        fs::create_directory(byRun.parent_path());
        writeOlderLibrary(file, version);
        fs::copy_file(file, byRun);
        { const SqliteCardLibrary run(byRun, Use::write); }

        const std::vector<StoredRace> races = SqliteCardLibrary(file, Use::read).races();
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"cards.sqlite", "run"}));
        ASSERT_EQ(races.size(), 1u);
        EXPECT_EQ(races[0].results, raceOne);
        EXPECT_EQ(races[0].race.horses.at(2).row.name, "LAST OWL");
        EXPECT_EQ(races[0].race.horses.at(2).row.morningLine, std::nullopt);
        EXPECT_EQ(test::queryValue(file, "PRAGMA user_version"), libraryVersion());
        EXPECT_EQ(test::libraryRows(file), test::libraryRows(byRun));
        // Once up to date, it is only read.
        const std::string upToDate = test::readFile(file);
        EXPECT_EQ(SqliteCardLibrary(file, Use::read).races().at(0).results, raceOne);
        EXPECT_EQ(test::readFile(file), upToDate);
    }
}

// A read-only file, or one in a read-only folder: its results are read as
// the migrations would bring them, and the file stays as it was.
TEST(OlderLibrary, OneThatCannotBeWrittenIsReadAsItWouldBeBroughtUpToDate) {
    for (const int version : {1, 2, 3}) {
        SCOPED_TRACE("version " + std::to_string(version));
        test::TempDir dir;
        const fs::path readOnlyFile = dir.path() / "read-only.sqlite";
        writeOlderLibrary(readOnlyFile, version);
        fs::permissions(readOnlyFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const fs::path folder = dir.path() / "read-only folder";
        fs::create_directory(folder);
        const fs::path inReadOnlyFolder = folder / "cards.sqlite";
        writeOlderLibrary(inReadOnlyFolder, version);
        fs::permissions(inReadOnlyFolder,
                        fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const std::string before = test::readFile(readOnlyFile) + test::readFile(inReadOnlyFolder);
        test::asOrdinaryUser(dir.path(), [&] {
            for (const fs::path& file : {readOnlyFile, inReadOnlyFolder}) {
                SCOPED_TRACE(file.string());
                std::vector<StoredRace> races;
                try {
                    races = SqliteCardLibrary(file, Use::read).races();
                } catch (const LibraryFault& fault) {
                    ADD_FAILURE() << fault.message;
                }
                ASSERT_EQ(races.size(), 1u);
                EXPECT_EQ(races[0].results, raceOne);
                EXPECT_EQ(races[0].race.horses.size(), 3u);
                EXPECT_FALSE(fs::exists(file.string() + "-wal"));
                EXPECT_FALSE(fs::exists(file.string() + "-shm"));
            }
        });
        EXPECT_EQ(test::readFile(readOnlyFile) + test::readFile(inReadOnlyFolder), before);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"read-only folder", "read-only.sqlite"}));
        fs::permissions(folder, fs::perms::owner_all);
    }
}

// What refuses a library refuses one of an earlier version too, before
// anything is brought up to date, whether or not it could be written.
TEST(OlderLibrary, OneThatCannotServeIsRefusedAndLeftAsItWas) {
    const struct {
        const char* what;
        void (*spoil)(const fs::path&);
        const char* message;
    } cases[] = {
        {"a table without a column",
         [](const fs::path& file) { test::executeOn(file, "ALTER TABLE races DROP COLUMN stored_at"); },
         "marked as a card library, but its tables are not those of one; the file is left as it is"},
        {"a page of horses overwritten",
         [](const fs::path& file) {
             std::string bytes = test::readFile(file);
             ASSERT_GT(bytes.size(), 12 * 4096u);
             for (std::size_t i = 6 * 4096; i < 12 * 4096; i += 7) bytes[i] = '\x5a';
             test::writeFile(file, bytes);
         },
         "the card library is damaged ("},
    };
    for (const auto& spoiled : cases) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(std::string(spoiled.what) + (readOnly ? ", read-only" : ""));
            test::TempDir dir;
            const fs::path file = dir.path() / "cards.sqlite";
            writeOlderLibrary(file, 1, 40);
            spoiled.spoil(file);
            if (readOnly) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            const std::string before = test::readFile(file);
            test::asOrdinaryUser(dir.path(), [&] {
                const std::string message = faultOf(file);
                EXPECT_EQ(message.rfind(file.string() + ": " + spoiled.message, 0), 0u) << message;
            });
            EXPECT_EQ(test::readFile(file), before);
        }
    }
}

// The reader was to bring it up to date and could not: it says so, and
// the file is as it was, to be brought up to date another time.
TEST(OlderLibrary, AReaderThatCannotBringItUpToDateSaysSoAndLeavesItAsItWas) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    writeOlderLibrary(file, 1, 300);
    const std::string before = test::readFile(file);
    std::string message = "no fault";
    {
        // Room for SQLite's -shm, not for the -wal of the migration.
        const test::FileSizeLimit limit(48 << 10);
        message = faultOf(file);
    }
    EXPECT_EQ(message, file.string() +
                           ": the card library could not be written (is the disk full?), so this card library of an"
                           " earlier version could not be brought up to date to be read; it is left as it was");
    EXPECT_EQ(test::readFile(file), before);
    EXPECT_EQ(test::queryValue(file, "PRAGMA user_version"), 1);
    EXPECT_EQ(SqliteCardLibrary(file, Use::read).races().size(), 301u);
    EXPECT_EQ(test::queryValue(file, "PRAGMA user_version"), libraryVersion());
}

}  // namespace
}  // namespace zeltran
