// --results open on a race that an --import stores again meanwhile, on a
// real SQLite file: the results land on the horses they were typed for.
#include <gtest/gtest.h>

#include "library/library_fixtures.hpp"
#include "library/sqlite_card_library.hpp"
#include "results/results_dialogue.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::sampleRace;

// The library the dialogue sees: the moment it has read the races, another
// run stores `again` in their place.
class StoredAgainOnceRead : public CardLibrary {
public:
    StoredAgainOnceRead(CardLibrary& library, LibraryRace again) : library_(library), again_(std::move(again)) {}
    std::vector<Stored> storeRaces(std::span<const LibraryRace> races) override { return library_.storeRaces(races); }
    void eachRace(const RaceFilter& filter, const RaceVisitor& visit) override {
        library_.eachRace(filter, visit);
        if (!stored_) library_.store(again_);
        stored_ = true;
    }
    void storeResults(const std::vector<TypedResults>& results, ResultsCover cover) override {
        library_.storeResults(results, cover);
    }
    void storeResults(const std::vector<std::pair<RaceKey, RaceResults>>& results) override {
        library_.storeResults(results);
    }

private:
    CardLibrary& library_;
    LibraryRace again_;
    bool stored_ = false;
};

TEST(ResultsStoredAgain, ResultsTypedWhileTheRaceIsStoredAgainLandOnTheirHorses) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / "cards.sqlite";
    SqliteCardLibrary library(file);
    const LibraryRace race = sampleRace(1);
    library.store(race);
    LibraryRace again = race;
    again.horses = {race.horses[2], race.horses[0], race.horses[1]};
    StoredAgainOnceRead seen(library, again);

    test::Session s;
    // HORSE 1-1 3rd, HORSE 1-2 1st, HORSE 1-3 2nd, as the dialogue showed them.
    s.answer("1").answer("3").answer("3").answer("").answer("1").answer("").answer("2").answer("");
    s.answer("4.40").answer("3.20").answer("2.80").answer("5.00").answer("3.00").answer("2.40");
    s.answer("y").answer("n");
    ASSERT_TRUE(s.run([&] { enterResults(s.console, seen); }));

    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races[0].race.horses, again.horses);
    EXPECT_EQ(
        races[0].results,
        (RaceResults{3, {{1, 2, false, {}, 500, 300}, {2, 3, false, {}, {}, 240}, {3, 1, false, 440, 320, 280}}}));
    EXPECT_EQ(test::queryValue(file, "SELECT count(*) FROM results"), 3) << "no row of a horse not typed for";
}

}  // namespace
}  // namespace zeltran
