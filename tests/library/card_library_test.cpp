// The card library on real SQLite files in temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    race.horses[2].row.results.avgClass = 0.1f;   // no double has this value
    race.horses[3].row.results = HorseResults{};  // too few races: no ratings
    race.horses[3].row.results.ratingInBrackets = true;
    race.horses[3].row.results.rec = Rec::neutral;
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

TEST(CardLibrary, ARaceStoredWithFewerHorsesLosesTheResultsOfTheOnesGone) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    library.store(sampleRace(2));
    library.storeResults({{keyOf(sampleRace(2).card), deadHeatAndScratch}});
    library.store(sampleRace(2, 2));
    const std::vector<StoredRace> races = library.races();
    ASSERT_TRUE(races[0].results);
    EXPECT_EQ(races[0].results->starters, 7);
    EXPECT_EQ(races[0].results->horses,
              (std::vector<HorseResult>{deadHeatAndScratch.horses[0], deadHeatAndScratch.horses[1]}));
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
        EXPECT_NE(fault.message.find("cards.sqlite: no race 9 at SARATOGA"), std::string::npos) << fault.message;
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
