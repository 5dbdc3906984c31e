// The results dialogue on the scripted devices, into a card library on a
// real SQLite file: picking a race, the refusals, the summary asked again,
// dead heats, a race corrected through its kept answers, the ways back.
#include <gtest/gtest.h>

#include "library/library_fixtures.hpp"
#include "library/sqlite_card_library.hpp"
#include "results/results_dialogue.hpp"
#include "results/results_import.hpp"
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
    // Every screen shown, one after another.
    std::string shown() const {
        std::string all;
        for (const Screen& frame : s.display.frames()) all += frame.toText();
        return all;
    }
    // The race of this number at SARATOGA on 08/14/26, named after the `0`
    // of the list.
    void nameRace(int number) { s.answer("0").answer("saratoga").answer("08/14/26").answer(std::to_string(number)); }
    void escape() { s.keys.type("\x1b"); }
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
        "             1>  SARATOGA              08/14/1926  Race 3",
        "             2>  BELMONT               08/14/1926  Race 2",
        "             3>  SARATOGA              08/14/1926  Race 1",
        "             4>  SARATOGA              08/13/1926  Race 7",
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

// The list of a simulated library says so above the races; a real one not.
TEST_F(ResultsDialogue, TheListOfASimulatedLibrarySaysSo) {
    library().store(sampleRace(1));
    s.answer("");
    ASSERT_TRUE(run());
    EXPECT_EQ(shown().find("This library is simulated"), std::string::npos);
    library().markSimulated();
    Session again;
    again.answer("");
    ASSERT_TRUE(again.run([&] { enterResults(again.console, library()); }));
    std::string list;
    for (const Screen& frame : again.display.frames())
        if (frame.toText().find("1>") != std::string::npos) list = frame.toText();
    const std::size_t mark = list.find("         This library is simulated: its races are not real.\n\n");
    EXPECT_NE(mark, std::string::npos) << list;
    EXPECT_LT(mark, list.find("Races of the card library without results, the newest first:")) << list;
}

TEST_F(ResultsDialogue, ARaceNamedByTrackDateAndNumberAndARefusalOfEachKindOfCount) {
    library().store(sampleRace(1));
    library().storeResults({{keyOf(sampleRace(1).card), RaceResults{4, {}}}});  // not offered again
    // A race not in the library, then the race itself.
    s.answer("0").answer("saratoga").answer("8/14/26").answer("9");
    s.answer("0").answer("saratoga").answer("2/30/26").answer("8/14/26").answer("1");
    // Starters out of range; more finishers than starters; then "n" to the
    // summary, and the race entered again.
    // Each horse that ran has its final odds asked after its finish: not known.
    s.answer("0").answer("2").answer("1").answer("").answer("1").answer("y").answer("").answer("2").answer("s");
    for (int payoff = 0; payoff < 6; ++payoff) s.answer("");  // two winners, three pools each
    s.answer("n");
    s.answer("3").answer("3").answer("").answer("1").answer("").answer("2").answer("");
    s.answer("4.40").answer("3.20").answer("2.80");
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
    for (int i = 1; i <= 10; ++i) s.answer(std::to_string(i + 3)).answer("");  // none in the money
    s.answer("n");                                                             // the summary is wrong: the race again
    bool summarySeen = false;
    ASSERT_FALSE(run());  // the script ends at the race's starters, asked again
    for (const Screen& frame : s.display.frames()) {
        if (frame.rowText(1).find("SARATOGA  08/14/1926  Race 4 (6 furlongs)") == std::string::npos) continue;
        summarySeen = true;
        EXPECT_NE(frame.rowText(13).find("HORSE 4-10            13th"), std::string::npos) << frame.toText();
    }
    EXPECT_TRUE(summarySeen);
    EXPECT_NE(s.row(2).find("ZELTRAN Thoroughbred Handicapper"), std::string::npos) << s.text();
    // Asked again with the answers just typed kept.
    EXPECT_NE(s.text().find("How many horses started in this race [13]?"), std::string::npos) << s.text();
}

TEST_F(ResultsDialogue, AfterADeadHeatTheSkippedPlaceIsRefusedAndTheNextTakenTwinsByTheirEntries) {
    LibraryRace race = sampleRace(1, 4);
    race.horses[0].row.name = "LANTERN";
    race.horses[2].row.name = "LANTERN";
    library().store(race);
    s.answer("1").answer("8");
    s.answer("1").answer("").answer("1").answer("y").answer("");  // a dead heat for 1st
    s.answer("2").answer("3").answer("");                         // 2nd refused, then 3rd
    s.answer("s");
    for (const char* payoff : {"6.20", "4.20", "3.00", "9.80", "5.60", "3.40", "2.60"}) s.answer(payoff);
    s.answer("y").answer("n");
    ASSERT_TRUE(run());
    EXPECT_EQ(library().races()[0].results, (RaceResults{8,
                                                         {{1, 1, false, 620, 420, 300},
                                                          {2, 1, false, 980, 560, 340},
                                                          {3, 3, false, {}, {}, 260},
                                                          {4, {}, true, {}, {}, {}}}}));
    const std::string screens = shown();
    for (const char* text : {
             "Finish of 1. LANTERN (S for a scratch)? 1",
             "1. LANTERN finished 1st too: a dead heat (y/n)? y",
             "Finish of 3. LANTERN (S for a scratch)? 2",
             "After 2 horses 1st in a dead heat the next place is 3rd...",
             "Finish of 3. LANTERN (S for a scratch)? 3",
             "$2 show payoff of 3. LANTERN (nothing if none)?",
             "      3. LANTERN               3rd                                         2.60\n",
         })
        EXPECT_NE(screens.find(text), std::string::npos) << text;
    EXPECT_LT(screens.find("next place is 3rd..."), screens.find("Finish of 3. LANTERN (S for a scratch)? 3"));
    // The way back is wiped once the starters are in; the rows keep their places.
    for (const Screen& frame : s.display.frames()) {
        // Before the odds' questions scroll the rows up.
        if (frame.toText().find("Finish of 2.") == std::string::npos ||
            frame.toText().find("Finish of 3.") != std::string::npos)
            continue;
        EXPECT_EQ(frame.toText().find("Enter alone goes back"), std::string::npos) << frame.toText();
        EXPECT_NE(frame.rowText(7).find("How many horses started in this race? 8"), std::string::npos);
        EXPECT_NE(frame.rowText(9).find("Finish of 1. LANTERN (S for a scratch)? 1"), std::string::npos)
            << frame.toText();
    }
}

// Race 2 with a dead heat for 1st, a scratch, and a show pool that paid
// none to one of the winners.
const RaceResults storedResults{8,
                                {{1, 1, false, 620, 420, 300}, {2, {}, true, {}, {}, {}}, {3, 1, false, 980, 560, {}}}};

TEST_F(ResultsDialogue, CorrectingARaceEnterKeepsEachStoredAnswerAndATypedOneChangesOnlyIt) {
    // The answers of the correction in order: starters, three finishes with
    // the odds of the two that ran, the dead heat, the winners' payoffs;
    // nothing typed keeps each.
    const struct {
        std::size_t answer;
        const char* typed;
        RaceResults stored;
    } cases[] = {
        {0, "", storedResults},
        {11, "5.80", RaceResults{8, {storedResults.horses[0], storedResults.horses[1], {3, 1, false, 980, 580, {}}}}},
        {9, "n", RaceResults{8, {{1, 1, false, 620, 420, {}}, storedResults.horses[1], storedResults.horses[2]}}},
        {0, "9", RaceResults{9, storedResults.horses}},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        SqliteCardLibrary library(dir.path() / "cards.sqlite");
        library.store(sampleRace(1));
        library.store(sampleRace(2));
        library.storeResults({{keyOf(sampleRace(2).card), storedResults}});
        Session session;
        session.answer("0").answer("saratoga").answer("08/14/26").answer("2");
        for (std::size_t i = 0; i < 13; ++i) session.answer(i == c.answer ? c.typed : "");
        session.answer("y").answer("n");
        ASSERT_TRUE(session.run([&] { enterResults(session.console, library); })) << c.typed;
        const std::vector<StoredRace> races = library.races();
        EXPECT_EQ(races[1].results, c.stored) << c.typed;
        EXPECT_EQ(races[0].results, std::nullopt) << c.typed;
        if (c.answer != 0) continue;
        std::string screens;
        for (const Screen& frame : session.display.frames()) screens += frame.toText();
        for (const char* text : {
                 "How many horses started in this race [8]?",
                 "Enter keeps what is in brackets; Esc goes back to the list of races.",
                 "Finish of 1. HORSE 2-1 (S for a scratch) [1]?",
                 "Finish of 2. HORSE 2-2 (S for a scratch) [S]?",
                 "1. HORSE 2-1 finished 1st too: a dead heat (y/n) [y]?",
                 "$2 win payoff of 1. HORSE 2-1 (N if none) [6.20]?",
                 "$2 show payoff of 3. HORSE 2-3 (nothing if none)?",
             })
            EXPECT_NE(screens.find(text), std::string::npos) << text;
    }
}

// Final odds after each finish: typed in any of the tote's forms, a
// refusal asked again; a stored one kept by Enter, removed by N, and shown
// in the summary.
TEST_F(ResultsDialogue, FinalOddsAfterEachFinishKeptByEnterAndRemovedByN) {
    library().store(sampleRace(1));
    s.answer("1").answer("3");
    s.answer("2").answer("5-0").answer("9/5");  // refused, then 9-5
    s.answer("1").answer("even");
    s.answer("3").answer("12.40");
    for (const char* payoff : {"4.00", "2.60", "2.20", "5.60", "3.00", "2.80"}) s.answer(payoff);
    s.answer("y").answer("y");
    // Again: Enter keeps the first's, N removes the winner's, the third's changed.
    nameRace(1);
    s.answer("").answer("").answer("").answer("").answer("N").answer("").answer("30-1");
    for (int payoff = 0; payoff < 6; ++payoff) s.answer("");
    s.answer("y").answer("n");
    ASSERT_TRUE(run());
    RaceResults expected{3, {{1, 2, false, {}, 560, 300}, {2, 1, false, 400, 260, 220}, {3, 3, false, {}, {}, 280}}};
    expected.horses[0].finalOdds = Odds{9, 5};
    expected.horses[2].finalOdds = Odds{30, 1};
    EXPECT_EQ(library().races()[0].results, expected);
    const std::string screens = shown();
    for (const char* text : {
             "Final odds of 1. HORSE 1-1 (nothing if not known)? 5-0",
             "Odds cannot be to nothing (5-0)...",
             "Final odds of 2. HORSE 1-2 (nothing if not known)? even",
             "    Horse                 Finish        Odds       Win     Place      Show",
             "      1. HORSE 1-1             2nd            9-5                5.60      3.00",
             "      2. HORSE 1-2             1st            1-1      4.00      2.60      2.20",
             "      3. HORSE 1-3             3rd          12.40                          2.80",
             "Final odds of 1. HORSE 1-1 (N if not known) [9-5]?",
             "Final odds of 2. HORSE 1-2 (N if not known) [1-1]? N",
             "Final odds of 3. HORSE 1-3 (N if not known) [12.40]?",
         })
        EXPECT_NE(screens.find(text), std::string::npos) << text;
}

// A morning line that came with imported results is asked by no question:
// typing the race again keeps it.
TEST_F(ResultsDialogue, AMorningLineImportedStaysWhenTheRaceIsTypedAgain) {
    library().store(sampleRace(1));
    ASSERT_EQ(importResults("track,date,race,horse,finish,win,place,show,morning_line\r\n"
                            "SARATOGA,08/14/26,1,HORSE 1-2,1,4.00,,,7-2\r\n",
                            library())
                  .problem(),
              std::nullopt);
    nameRace(1);
    s.answer("3").answer("2").answer("").answer("").answer("").answer("3").answer("");
    for (int payoff = 0; payoff < 6; ++payoff) s.answer("");
    s.answer("y").answer("n");
    ASSERT_TRUE(run());
    const RaceResults stored = *library().races()[0].results;
    EXPECT_EQ(stored.horses.at(1).finish, 1);
    EXPECT_EQ(stored.horses.at(1).morningLine, (Odds{7, 2}));
    EXPECT_EQ(stored.horses.at(0).morningLine, std::nullopt);
}

// A file of scratches alone gives a race no count of starters (0), which
// the dialogue would refuse: it is not kept, and Enter alone goes back.
TEST_F(ResultsDialogue, ARaceImportedWithScratchesAloneKeepsNoStartersToRefuse) {
    library().store(sampleRace(1));
    ASSERT_EQ(importResults("track,date,race,horse,finish,win,place,show\r\n"
                            "SARATOGA,08/14/26,1,HORSE 1-1,S,,,\r\nSARATOGA,08/14/26,1,HORSE 1-2,S,,,\r\n"
                            "SARATOGA,08/14/26,1,HORSE 1-3,S,,,\r\n",
                            library())
                  .problem(),
              std::nullopt);
    ASSERT_EQ(library().races()[0].results->starters, 0);
    nameRace(1);
    s.answer("");  // back to the list
    nameRace(1);
    s.answer("6").answer("").answer("").answer("").answer("y").answer("n");
    ASSERT_TRUE(run());
    const std::string screens = shown();
    EXPECT_EQ(screens.find("How many horses started in this race [0]?"), std::string::npos) << screens;
    EXPECT_EQ(screens.find("A race has from 1 to 99 starters"), std::string::npos) << screens;
    EXPECT_NE(screens.find("How many horses started in this race?\n" + std::string(9, ' ') +
                           "Enter alone goes back to the list of races, and Esc at any question."),
              std::string::npos)
        << screens;
    EXPECT_NE(screens.find("Finish of 1. HORSE 1-1 (S for a scratch) [S]?"), std::string::npos) << screens;
    EXPECT_EQ(library().races()[0].results,
              (RaceResults{6, {{1, {}, true, {}, {}, {}}, {2, {}, true, {}, {}, {}}, {3, {}, true, {}, {}, {}}}}));
}

TEST_F(ResultsDialogue, EnterAloneAtTheStartersOfANewRaceGoesBackToTheListAndStoresNothing) {
    library().store(sampleRace(1));
    s.answer("1").answer("").answer("");
    ASSERT_TRUE(run());
    EXPECT_EQ(library().races()[0].results, std::nullopt);
    const std::string screens = shown();
    const std::size_t starters = screens.find("How many horses started in this race?");
    ASSERT_NE(starters, std::string::npos) << screens;
    // The way back on the row under the question.
    EXPECT_NE(screens.find("How many horses started in this race?\n" + std::string(9, ' ') +
                           "Enter alone goes back to the list of races, and Esc at any question."),
              std::string::npos)
        << screens;
    EXPECT_NE(screens.find("1>  SARATOGA", starters), std::string::npos) << "the list again";
    EXPECT_NE(s.rowOf("Thanks for using the ZELTRAN Thoroughbred Handicapper."), 0);
}

TEST_F(ResultsDialogue, EscAtAnyLaterQuestionGoesBackToTheListAndStoresNothing) {
    library().store(sampleRace(1));
    library().store(sampleRace(2));
    library().storeResults({{keyOf(sampleRace(2).card), storedResults}});
    // A new race left at its first payoff; the stored race left at its
    // starters, a finish, the dead heat, a payoff and the summary; the
    // track of a named race.
    s.answer("1").answer("4").answer("1").answer("").answer("2").answer("").answer("3").answer("");
    escape();
    nameRace(2);
    escape();
    nameRace(2);
    s.answer("").answer("3");
    escape();
    nameRace(2);
    for (int i = 0; i < 5; ++i) s.answer("");
    escape();
    nameRace(2);
    for (int i = 0; i < 8; ++i) s.answer("");
    escape();
    nameRace(2);
    for (int i = 0; i < 13; ++i) s.answer("");
    escape();
    s.answer("0");
    escape();
    s.answer("");
    ASSERT_TRUE(run());
    const std::vector<StoredRace> races = library().races();
    EXPECT_EQ(races[0].results, std::nullopt);
    EXPECT_EQ(races[1].results, storedResults);
    EXPECT_NE(s.rowOf("Thanks for using the ZELTRAN Thoroughbred Handicapper."), 0);
    const std::string screens = shown();
    for (const char* text : {"$2 win payoff of 1. HORSE 1-1 (nothing if none)?", "Is all of this information correct"})
        EXPECT_NE(screens.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace zeltran
