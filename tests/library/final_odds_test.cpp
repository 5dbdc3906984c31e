// The public's odds in the card library: final odds and a morning line of
// the results kept exactly, on their horses by name, and the mark of a
// simulated library.
#include <gtest/gtest.h>

#include "library/library_fixtures.hpp"
#include "library/sqlite_card_library.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using Use = SqliteCardLibrary::Use;

TEST(FinalOdds, KeptExactlyAsFractionsAndFollowTheirHorseWhenTheRaceIsStoredAgain) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    SqliteCardLibrary library(file);
    const LibraryRace race = test::sampleRace(1);
    library.store(race);
    RaceResults results{3, {{1, 2, false, {}, 500, 300}, {2, 1, false, 440, 320, 280}, {3, 3, false, {}, {}, 240}}};
    results.horses[0].finalOdds = Odds{1, 9};
    results.horses[1].finalOdds = Odds{51, 20};
    results.horses[1].morningLine = Odds{5, 2};
    library.storeResults({typedResults(race, results)}, ResultsCover::wholeRace);
    EXPECT_EQ(SqliteCardLibrary(file, Use::read).races().at(0).results, results);
    EXPECT_EQ(test::queryValue(file,
                               "SELECT final_odds_numerator * 100 + final_odds_denominator FROM results"
                               " WHERE name = 'HORSE 1-1'"),
              109);

    // The first horse now entered last: its odds go with it.
    LibraryRace again = race;
    again.horses = {race.horses[1], race.horses[2], race.horses[0]};
    library.store(again);
    const RaceResults moved = *library.races().at(0).results;
    EXPECT_EQ(moved.horses.at(0).finalOdds, (Odds{51, 20}));
    EXPECT_EQ(moved.horses.at(0).morningLine, (Odds{5, 2}));
    EXPECT_EQ(moved.horses.at(1).finalOdds, std::nullopt);
    EXPECT_EQ(moved.horses.at(2).finalOdds, (Odds{1, 9}));

    // Results typed again without odds leave none.
    results.horses[0].finalOdds.reset();
    library.storeResults({typedResults(race, results)}, ResultsCover::wholeRace);
    EXPECT_EQ(test::queryValue(file, "SELECT count(final_odds_numerator) FROM results"), 1);
}

TEST(FinalOdds, OnlyALibraryTheSimulatorMarkedSaysItIsSimulated) {
    test::TempDir dir;
    const fs::path real = dir.path() / "real.sqlite";
    const fs::path simulated = dir.path() / "simulated.sqlite";
    SqliteCardLibrary(real).store(test::sampleRace(1));
    {
        SqliteCardLibrary library(simulated);
        library.store(test::sampleRace(1));
        library.markSimulated();
        library.markSimulated();  // once is enough, twice no fault
    }
    EXPECT_FALSE(SqliteCardLibrary(real, Use::read).simulated());
    EXPECT_TRUE(SqliteCardLibrary(simulated, Use::read).simulated());
    EXPECT_TRUE(SqliteCardLibrary(simulated).simulated());
}

}  // namespace
}  // namespace zeltran
