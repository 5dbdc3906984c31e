// The results dialogue on the scripted devices, into a card library on a
// real SQLite file: picking a race, the refusals, the summary asked again.
#include <gtest/gtest.h>

#include "library/library_fixtures.hpp"
#include "library/sqlite_card_library.hpp"
#include "results/results_dialogue.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::sampleRace;
using test::Session;

class ResultsDialogue : public testing::Test {
protected:
    SqliteCardLibrary& library() {
        if (!library_) library_.emplace(dir_.path() / "cards.sqlite");
        return *library_;
    }
    // Runs the dialogue on what was typed; false when the script ran out.
    bool run() {
        return s.run([&] { enterResults(s.console, library()); });
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> all;
        for (int r = 1; r <= 25; ++r) all.push_back(s.row(r));
        return all;
    }
    Session s;

private:
    test::TempDir dir_;
    std::optional<SqliteCardLibrary> library_;
};

TEST_F(ResultsDialogue, RacesWithoutResultsComeNewestFirstAndNothingEnds) {
    LibraryRace earlier = sampleRace(7);
    earlier.card.dateText = "08/13/26";
    earlier.card.raceDay -= 1;
    LibraryRace other = sampleRace(2);
    other.card.track = "BELMONT";
    for (const LibraryRace& race : {sampleRace(1), earlier, other, sampleRace(3), sampleRace(2)}) library().store(race);
    library().storeResults({{keyOf(sampleRace(2).card), RaceResults{5, {}}}});
    s.answer("");
    ASSERT_TRUE(run());
    // The list as it stood before the farewell cleared it.
    std::string list;
    for (const Screen& frame : s.display.frames()) {
        if (frame.toText().find("1>") != std::string::npos) list = frame.toText();
    }
    const std::vector<std::string> expected = {
        "             1>  SARATOGA              08/14/26    Race 3",
        "             2>  BELMONT               08/14/26    Race 2",
        "             3>  SARATOGA              08/14/26    Race 1",
        "             4>  SARATOGA              08/13/26    Race 7",
    };
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = list.find(line);
        EXPECT_NE(found, std::string::npos) << line << "\n" << list;
        EXPECT_GT(found, at) << line;
        at = found;
    }
    EXPECT_EQ(list.find("5>"), std::string::npos);
    EXPECT_NE(s.rowOf("Thanks for using the ZELTRAN Thoroughbred Handicapper."), 0);
}

TEST_F(ResultsDialogue, ARaceNamedByTrackDateAndNumberAndARefusalOfEachKindOfCount) {
    library().store(sampleRace(1));
    library().storeResults({{keyOf(sampleRace(1).card), RaceResults{4, {}}}});  // not offered again
    // A race not in the library, then the race itself.
    s.answer("0").answer("saratoga").answer("8/14/26").answer("9");
    s.answer("0").answer("saratoga").answer("2/30/26").answer("8/14/26").answer("1");
    // Starters out of range; more finishers than starters; then "n" to the
    // summary, and the race entered again.
    s.answer("0").answer("2").answer("1").answer("1").answer("y").answer("2").answer("s");
    for (int payoff = 0; payoff < 6; ++payoff) s.answer("");  // two winners, three pools each
    s.answer("n");
    s.answer("3").answer("3").answer("1").answer("2").answer("4.40").answer("3.20").answer("2.80");
    s.answer("5.00").answer("3.00").answer("2.40");
    s.answer("y").answer("n");
    ASSERT_TRUE(run());
    EXPECT_EQ(
        library().races()[0].results,
        (RaceResults{3, {{1, 3, false, {}, {}, 240}, {2, 1, false, 440, 320, 280}, {3, 2, false, {}, 500, 300}}}));
    std::string shown;
    for (const Screen& frame : s.display.frames()) shown += frame.toText();
    for (const char* refusal :
         {"That race is not in the card library...", "You MUST enter a date in the proper format (mm/dd/yy)...",
          "A race has from 1 to 99 starters...", "Only 2 horses started: the others were scratched (S)..."})
        EXPECT_NE(shown.find(refusal), std::string::npos) << refusal;
    EXPECT_NE(shown.find("HORSE 1-1             1st (dh)"), std::string::npos) << "the first summary";
}

TEST_F(ResultsDialogue, ASummaryOfManyHorsesTakesTheWholeScreenAndTheFrameComesBack) {
    library().store(sampleRace(4, 10));
    s.answer("1").answer("13");
    for (int i = 1; i <= 10; ++i) s.answer(std::to_string(i + 3));  // none in the money
    s.answer("n");                                                  // the summary is wrong: the race again
    bool summarySeen = false;
    ASSERT_FALSE(run());  // the script ends at the race's starters, asked again
    for (const Screen& frame : s.display.frames()) {
        if (frame.rowText(1).find("SARATOGA  08/14/26  Race 4 (6 furlongs)") == std::string::npos) continue;
        summarySeen = true;
        EXPECT_NE(frame.rowText(13).find("HORSE 4-10            13th"), std::string::npos) << frame.toText();
    }
    EXPECT_TRUE(summarySeen);
    EXPECT_NE(s.row(2).find("ZELTRAN Thoroughbred Handicapper"), std::string::npos) << s.text();
    EXPECT_NE(s.text().find("How many horses started in this race?"), std::string::npos) << s.text();
}

}  // namespace
}  // namespace zeltran
