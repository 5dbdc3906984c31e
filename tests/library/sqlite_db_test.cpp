// The SQLite wrapper itself, on real files: parameters and columns by
// name, the two transactions, a connection that moves.
#include "library/sqlite_db.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "support/session.hpp"

namespace zeltran {
namespace {

std::int64_t countOf(SqliteDb& db) {
    Statement count(db, "SELECT count(*) AS rows FROM horses");
    count.step();
    return count.integer("rows");
}

// A name stands for every place it is written; a column is found by its
// name or the name AS gives it; an empty optional is NULL.
TEST(SqliteDb, BindsParametersAndReadsColumnsByName) {
    SqliteDb db(":memory:", SqliteDb::Access::readWrite);
    db.execute("CREATE TABLE horses (name TEXT, entry INTEGER, seconds REAL, finish INTEGER)");
    Statement put(db, "INSERT INTO horses (name, entry, seconds, finish) VALUES (:name, :entry, :seconds, :finish)");
    put.bind(":name", "LANTERN").bind(":entry", 1).bind(":seconds", 70.4).bind(":finish", std::optional<int>()).run();
    put.reset();
    put.bind(":name", "ROUTER").bind(":entry", 2).bind(":seconds", 71.0).bind(":finish", std::optional<int>(3)).run();

    Statement same(db, "SELECT name, entry * 10 AS tenfold FROM horses WHERE entry = :entry OR entry + 1 = :entry");
    same.bind(":entry", 2);
    std::string names;
    while (same.step()) names += same.text("name") + "=" + std::to_string(same.integer("tenfold")) + " ";
    EXPECT_EQ(names, "LANTERN=10 ROUTER=20 ");

    Statement read(db, "SELECT seconds, finish FROM horses ORDER BY entry");
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.real("seconds"), 70.4);
    EXPECT_TRUE(read.isNull("finish"));
    EXPECT_EQ(read.optionalInteger<int>("finish"), std::nullopt);
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.optionalInteger<int>("finish"), 3);
}

// A name the statement does not have is a fault of the library's code,
// told at once rather than bound or read as nothing.
TEST(SqliteDb, ANameTheStatementHasNotIsAFault) {
    SqliteDb db(":memory:", SqliteDb::Access::readWrite);
    db.execute("CREATE TABLE horses (name TEXT)");
    Statement put(db, "INSERT INTO horses (name) VALUES (:name)");
    EXPECT_THROW(put.bind(":horse", "LANTERN"), SqliteError);
    EXPECT_THROW(put.bind("name", "LANTERN"), SqliteError);  // without its colon
    put.bind(":name", "LANTERN").run();
    Statement read(db, "SELECT name FROM horses");
    ASSERT_TRUE(read.step());
    EXPECT_THROW(read.text("horse"), SqliteError);
    EXPECT_EQ(read.text("name"), "LANTERN");
}

// A reader sees one picture of the file however long it reads, and the
// next picture once its transaction has ended; a writer's rows are there
// only once it commits.
TEST(SqliteDb, AReadTransactionSeesOnePictureAndAWriteOneOnlyWhatItCommits) {
    test::TempDir dir;
    const std::string file = (dir.path() / "cards.sqlite").string();
    SqliteDb writer(file, SqliteDb::Access::readWrite);
    writer.execute("PRAGMA journal_mode = WAL; CREATE TABLE horses (name TEXT)");
    SqliteDb reader(file, SqliteDb::Access::readOnly);
    const auto add = [&](bool commit) {
        WriteTransaction transaction(writer);
        writer.execute("INSERT INTO horses (name) VALUES ('LANTERN')");
        if (commit) transaction.commit();
    };
    {
        const ReadTransaction read(reader);
        EXPECT_EQ(countOf(reader), 0);
        add(true);
        EXPECT_EQ(countOf(reader), 0);
    }
    EXPECT_EQ(countOf(reader), 1);
    add(false);
    EXPECT_EQ(countOf(reader), 1);
    EXPECT_EQ(countOf(writer), 1);
    // Each transaction ended: another of either kind begins.
    const ReadTransaction again(reader);
    WriteTransaction more(writer);
    more.commit();
}

TEST(SqliteDb, AConnectionMovesWithItsHandle) {
    SqliteDb first(":memory:", SqliteDb::Access::readWrite);
    first.execute("CREATE TABLE horses (name TEXT); INSERT INTO horses VALUES ('LANTERN')");
    sqlite3* const handle = first.handle();
    SqliteDb moved(std::move(first));
    EXPECT_EQ(moved.handle(), handle);
    EXPECT_EQ(countOf(moved), 1);
    SqliteDb other(":memory:", SqliteDb::Access::readWrite);
    other = std::move(moved);  // the other's own connection is closed
    EXPECT_EQ(countOf(other), 1);
}

}  // namespace
}  // namespace zeltran
