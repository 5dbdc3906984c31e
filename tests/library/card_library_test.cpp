// The card library on real SQLite files in temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <mutex>
#include <thread>

#include "library/library_fixtures.hpp"
#include "library/library_location.hpp"
#include "library/library_schema.hpp"
#include "library/sqlite_card_library.hpp"
#include "library/sqlite_db.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::sampleRace;

const RaceResults deadHeatAndScratch{
    7,
    {{1, 1, false, 640, 420, 300}, {2, 2, false, std::nullopt, 380, 260}, {3, 2, false, std::nullopt, 410, 280}},
};

std::vector<LibraryHorse> horsesOf(const StoredRace& race) { return race.race.horses; }

TEST(CardLibrary, ARaceComesBackWithEveryFigureOfItsRows) {
    test::TempDir dir;
    LibraryRace race = sampleRace(4, 4);
    race.horses[1].abilitySeconds.reset();
    race.horses[2].row.figures.avgClass = 0.1f;   // no double has this value
    race.horses[3].row.figures = HorseFigures{};  // too few races: no ratings
    race.horses[3].row.figures.ratingInBrackets = true;
    race.horses[3].row.figures.rec = Rec::neutral;
    {
        SqliteCardLibrary library(dir.path() / "cards.sqlite");
        EXPECT_EQ(library.store(race), StoreOutcome::added);
    }
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races.size(), 1u);
    const LibraryRace& back = races[0].race;
    EXPECT_EQ(back.card.track, "SARATOGA");
    EXPECT_EQ(back.card.dateText, "08/14/26");
    EXPECT_EQ(back.card.raceDay, race.card.raceDay);
    EXPECT_EQ(back.card.raceNumber, 4);
    EXPECT_EQ(back.card.distanceCode, 3);
    EXPECT_EQ(back.card.furlongs, 6.0f);
    EXPECT_EQ(back.card.distanceText, " (6 furlongs)");
    EXPECT_EQ(back.journal, race.journal);
    EXPECT_EQ(back.firstLine, 40);
    EXPECT_EQ(back.lastLine, 49);
    EXPECT_EQ(back.horses, race.horses);
    EXPECT_FALSE(races[0].results);
}

TEST(CardLibrary, ANewLibraryIsPrivateVersionedAndInWalMode) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    {
        SqliteCardLibrary library(file);
        library.store(sampleRace(1));
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(test::queryValue(file, "PRAGMA user_version"), libraryVersion());
    EXPECT_EQ(test::queryValue(file, "PRAGMA application_id"), libraryApplicationId);
    SqliteDb db(file.string(), SqliteDb::Access::readOnly);
    Statement mode(db, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.text(0), "wal");
}

TEST(CardLibrary, TheDefaultPlaceFollowsXdgDataHome) {
    EXPECT_EQ(defaultLibraryPath("/data", "/home/u"), fs::path("/data/zeltran/cards.sqlite"));
    EXPECT_EQ(defaultLibraryPath("relative", "/home/u"), fs::path("/home/u/.local/share/zeltran/cards.sqlite"));
    EXPECT_EQ(defaultLibraryPath(nullptr, "/home/u"), fs::path("/home/u/.local/share/zeltran/cards.sqlite"));
    EXPECT_EQ(defaultLibraryPath(nullptr, nullptr), std::nullopt);

    test::TempDir dir;
    const fs::path file = dir.path() / "share" / "zeltran" / "cards.sqlite";
    ASSERT_TRUE(makeLibraryFolder(file));
    struct stat info {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(CardLibrary, StoringARaceAgainReplacesItAndKeepsItsResults) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    library.store(sampleRace(1));
    library.store(sampleRace(2));
    library.storeResults({{keyOf(sampleRace(2).card), deadHeatAndScratch}});

    // The journal mended: a name corrected, the race typed again.
    LibraryRace mended = sampleRace(2);
    mended.horses[1].row.name = "HORSE 2-2 MENDED";
    mended.card.dateText = "8/14/26";  // the same day, typed otherwise
    EXPECT_EQ(library.store(mended), StoreOutcome::replaced);

    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races.size(), 2u);
    EXPECT_EQ(races[0].race.card.raceNumber, 1);
    EXPECT_EQ(horsesOf(races[1]), mended.horses);
    EXPECT_EQ(races[1].race.card.dateText, "8/14/26");
    EXPECT_EQ(races[1].results, deadHeatAndScratch);
    EXPECT_FALSE(races[0].results);
}

// A journal mended to drop a horse: every other result stays on its horse
// by name; the dropped horse's is kept aside and comes back with it.
TEST(CardLibrary, AHorseDroppedFromARaceHasItsResultKeptAsideUntilItComesBack) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    SqliteCardLibrary library(file);
    const LibraryRace whole = sampleRace(2);
    library.store(whole);
    library.storeResults({{keyOf(whole.card), deadHeatAndScratch}});
    LibraryRace dropped = whole;
    dropped.horses.erase(dropped.horses.begin() + 1);
    const std::vector<Stored> stored = library.storeRaces({&dropped, 1});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].outcome, StoreOutcome::replaced);
    EXPECT_EQ(stored[0].keptAside, (std::vector<HorseName>{{"HORSE 2-2", 1}}));
    EXPECT_EQ(library.races()[0].results,
              (RaceResults{7, {deadHeatAndScratch.horses[0], {2, 2, false, std::nullopt, 410, 280}}}));
    EXPECT_EQ(test::queryValue(file, "SELECT count(*) FROM results"), 3);

    // Stored again as it was: the horse is back with its result.
    EXPECT_EQ(library.storeRaces({&whole, 1})[0].keptAside, std::vector<HorseName>{});
    EXPECT_EQ(library.races()[0].results, deadHeatAndScratch);
}

// --results read the race, an --import stored it again with its horses in
// another order and one dropped, then the results were confirmed: each
// lands on the horse it was typed for, by name, and none on another.
TEST(CardLibrary, ResultsTypedAgainstARaceStoredAgainSinceLandOnTheirHorses) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    SqliteCardLibrary library(file);
    const LibraryRace typedAgainst = sampleRace(5);
    library.store(typedAgainst);
    const LibraryRace read = library.races()[0].race;
    LibraryRace reordered = typedAgainst;
    reordered.horses = {typedAgainst.horses[2], typedAgainst.horses[0], sampleRace(5, 4).horses[3]};
    library.store(reordered);
    library.storeResults({typedResults(read, deadHeatAndScratch)}, ResultsCover::wholeRace);

    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races[0].race.horses, reordered.horses);
    EXPECT_EQ(races[0].results, (RaceResults{7,
                                             {{1, 2, false, std::nullopt, 410, 280},  // HORSE 5-3
                                              {2, 1, false, 640, 420, 300}}}))        // HORSE 5-1
        << "HORSE 5-4 was not typed for";
    // HORSE 5-2's result waits for it; no row belongs to an entry.
    EXPECT_EQ(test::queryValue(file,
                               "SELECT count(*) FROM results WHERE name IN ('HORSE 5-1', 'HORSE 5-2',"
                               " 'HORSE 5-3') AND twin = 1"),
              3);
    EXPECT_EQ(test::queryValue(file, "SELECT count(*) FROM results"), 3);
    EXPECT_EQ(library.store(typedAgainst), StoreOutcome::replaced);
    EXPECT_EQ(library.races()[0].results, deadHeatAndScratch);
}

// Two rated horses of one name are the first and the second of it, in
// the order entered, wherever the race puts them. (Which of the two is
// which is all that tells them apart: stored in the other order, they
// take each other's results.)
TEST(CardLibrary, TwoHorsesOfOneNameKeepTheirOwnResults) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    LibraryRace twins = sampleRace(6);
    twins.horses[0].row.name = "LAST OWL";
    twins.horses[2].row.name = "LAST OWL";
    library.store(twins);
    EXPECT_EQ(entriesNamed(twins, "LAST OWL"), (std::vector<int>{1, 3}));
    library.storeResults({typedResults(twins, deadHeatAndScratch)}, ResultsCover::wholeRace);
    LibraryRace otherFirst = twins;
    std::swap(otherFirst.horses[0], otherFirst.horses[1]);
    EXPECT_EQ(library.storeRaces({&otherFirst, 1})[0].keptAside, std::vector<HorseName>{});
    EXPECT_EQ(library.races()[0].results, (RaceResults{7,
                                                       {{1, 2, false, std::nullopt, 380, 260},
                                                        {2, 1, false, 640, 420, 300},
                                                        {3, 2, false, std::nullopt, 410, 280}}}));
    // With one of them gone, the second of the name waits.
    LibraryRace one = twins;
    one.horses.pop_back();
    const std::vector<Stored> stored = library.storeRaces({&one, 1});
    EXPECT_EQ(stored[0].keptAside, (std::vector<HorseName>{{"LAST OWL", 2}}));
}

// A race stored as it is already changes no row, not even the time it
// was stored: a journal imported again leaves the library as it was.
TEST(CardLibrary, ARaceStoredUnchangedChangesNoRow) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    SqliteCardLibrary library(file);
    library.store(sampleRace(1));
    library.storeResults({{keyOf(sampleRace(1).card), deadHeatAndScratch}});
    test::executeOn(file, "UPDATE races SET stored_at = 1");
    const std::string before = test::libraryRows(file);
    EXPECT_EQ(library.store(sampleRace(1)), StoreOutcome::replaced);
    EXPECT_EQ(test::libraryRows(file), before);
    LibraryRace later = sampleRace(1);
    later.lastLine += 3;
    library.store(later);
    EXPECT_GT(test::queryValue(file, "SELECT stored_at FROM races"), 1);
    later.horses[2].row.figures.comments = "bled";
    test::executeOn(file, "UPDATE races SET stored_at = 1");
    library.store(later);
    EXPECT_GT(test::queryValue(file, "SELECT stored_at FROM races"), 1);
}

// A library of the first version: its results go to the horse at their
// entry, and stay there when the race is stored again otherwise.
TEST(CardLibrary, ALibraryOfTheFirstVersionKeepsItsResultsOnTheirHorses) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    test::executeOn(file, std::string(libraryMigrations()[0]) + "PRAGMA user_version = 1; PRAGMA application_id = " +
                              std::to_string(libraryApplicationId) +
                              ";"
                              "INSERT INTO races VALUES (1, 'SARATOGA', 46247, 3, '08/14/26', 3, 6.0, ' (6 furlongs)',"
                              " '/tmp/a.journal', 30, 39, 1, 8);"
                              "INSERT INTO horses VALUES (1, 1, 'LAST OWL', 60, 70, -0.4, 123, 0, '+', ' ', '-', 70.2,"
                              " 70.4, 1, '');"
                              "INSERT INTO horses VALUES (1, 2, 'ROUTER', NULL, NULL, NULL, NULL, 1, '-', '+', ' ',"
                              " 71.2, NULL, 0, 'w,');"
                              "INSERT INTO horses VALUES (1, 3, 'LAST OWL', 62, 68, 0.1, 125, 0, ' ', ' ', ' ', 72.0,"
                              " 72.0, 0, '');"
                              "INSERT INTO results VALUES (1, 1, 3, 0, NULL, NULL, 300);"
                              "INSERT INTO results VALUES (1, 2, NULL, 1, NULL, NULL, NULL);"
                              "INSERT INTO results VALUES (1, 3, 1, 0, 1240, 620, 400);"
                              // Of an entry the race no longer had: no horse's.
                              "INSERT INTO results VALUES (1, 4, 2, 0, NULL, 380, 260);");
    std::vector<StoredRace> old;
    {
        SqliteCardLibrary library(file);
        old = library.races();
    }
    EXPECT_EQ(test::queryValue(file, "PRAGMA user_version"), libraryVersion());
    ASSERT_EQ(old.size(), 1u);
    const RaceResults results{
        8, {{1, 3, false, {}, {}, 300}, {2, std::nullopt, true, {}, {}, {}}, {3, 1, false, 1240, 620, 400}}};
    EXPECT_EQ(old[0].results, results);
    EXPECT_EQ(test::queryValue(file, "SELECT count(*) FROM results WHERE name = 'LAST OWL' AND twin = 2"), 1);
    EXPECT_EQ(test::queryValue(file, "SELECT count(*) FROM results"), 3);

    // Stored again with ROUTER last: each result is still its horse's.
    SqliteCardLibrary library(file);
    LibraryRace moved = old[0].race;
    std::rotate(moved.horses.begin() + 1, moved.horses.begin() + 2, moved.horses.end());
    library.store(moved);
    EXPECT_EQ(
        library.races()[0].results,
        (RaceResults{
            8, {{1, 3, false, {}, {}, 300}, {2, 1, false, 1240, 620, 400}, {3, std::nullopt, true, {}, {}, {}}}}));
}

TEST(CardLibrary, RacesAreKnownByTrackDayAndNumber) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    LibraryRace other = sampleRace(1);
    other.card.track = "BELMONT";
    LibraryRace nextDay = sampleRace(1);
    nextDay.card.dateText = "08/15/26";
    nextDay.card.raceDay += 1;
    for (const LibraryRace& race : {sampleRace(1), other, nextDay, sampleRace(2)})
        EXPECT_EQ(library.store(race), StoreOutcome::added);
    EXPECT_EQ(library.store(sampleRace(1)), StoreOutcome::replaced);
    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races.size(), 4u);
    EXPECT_EQ(races[0].race.card.track, "BELMONT");
    EXPECT_EQ(races[1].race.card.raceNumber, 1);
    EXPECT_EQ(races[2].race.card.raceNumber, 2);
    EXPECT_EQ(races[3].race.card.dateText, "08/15/26");
}

TEST(CardLibrary, ResultsOfARaceNotThereStoreNothingOfTheBatch) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    library.store(sampleRace(1));
    const RaceResults scratched{5, {{1, std::nullopt, true, {}, {}, {}}, {2, 1, false, 1240, 560, 320}}};
    try {
        library.storeResults({{keyOf(sampleRace(1).card), scratched}, {keyOf(sampleRace(9).card), scratched}});
        ADD_FAILURE() << "results of a race not in the library were taken";
    } catch (const LibraryFault& fault) {
        EXPECT_NE(fault.message.find("cards.sqlite: no race 9 at SARATOGA on 08/14/1926 in the card library"),
                  std::string::npos)
            << fault.message;
    }
    EXPECT_FALSE(library.races()[0].results);
    library.storeResults({{keyOf(sampleRace(1).card), scratched}});
    EXPECT_EQ(library.races()[0].results, scratched);
}

// Separate connections, as separate runs have: every store waits its turn.
TEST(CardLibrary, WritersAtTheSameTimeAllGetIn) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    SqliteCardLibrary(file).store(sampleRace(200));
    std::vector<std::thread> writers;
    std::atomic<int> failures = 0;
    for (int w = 0; w < 3; ++w) {
        writers.emplace_back([&, w] {
            try {
                SqliteCardLibrary library(file);
                for (int i = 0; i < 40; ++i) {
                    library.store(sampleRace(static_cast<std::int16_t>(w * 40 + i + 1)));
                    library.store(sampleRace(200));  // the same race from every writer
                }
            } catch (const LibraryFault&) {
                ++failures;
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(SqliteCardLibrary(file).races().size(), 121u);
}

// Runs that start together on a library that is not there yet: each may
// find the file another has just made, half set up, and must wait for it.
TEST(CardLibrary, WritersThatFindNoLibraryYetAllGetIn) {
    test::TempDir dir;
    constexpr int writers = 4;
    std::vector<std::string> failures;
    std::mutex failed;
    for (int round = 0; round < 25; ++round) {
        const fs::path file = dir.path() / ("cards" + std::to_string(round) + ".sqlite");
        std::barrier start(writers);
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w) {
            threads.emplace_back([&, w] {
                start.arrive_and_wait();
                try {
                    SqliteCardLibrary(file).store(sampleRace(static_cast<std::int16_t>(w + 1)));
                } catch (const LibraryFault& fault) {
                    const std::lock_guard lock(failed);
                    failures.push_back(fault.message);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        if (failures.empty()) {
            EXPECT_EQ(SqliteCardLibrary(file).races().size(), std::size_t{writers});
        }
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
}  // namespace zeltran
