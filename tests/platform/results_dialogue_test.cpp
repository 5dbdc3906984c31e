// --results on the built binary in tmux: a race entered with a dead heat
// and a scratch through one refusal of each kind, after Esc has gone back
// to the list once; a terminal it cannot draw on; and --import-results,
// whose bad line imports nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/sqlite_card_library.hpp"
#include "numbers/conversions.hpp"
#include "pane_user.hpp"
#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

// Race 5 at SARATOGA on 08/14/26: three rated horses.
LibraryRace raceOfThree() {
    LibraryRace race;
    race.card.track = "SARATOGA";
    race.card.dateText = "08/14/26";
    race.card.raceDay = dayNumber(race.card.dateText);
    race.card.raceNumber = 5;
    race.card.distanceCode = 4;
    race.card.furlongs = 6;
    race.card.distanceText = " (6 furlongs)";
    for (const char* name : {"LANTERN", "ROUTER", "BLUE COMET"}) {
        LibraryHorse horse;
        horse.row.name = name;
        race.horses.push_back(horse);
    }
    return race;
}

class ResultsRun : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
        SqliteCardLibrary(library).store(raceOfThree());
    }
    void refusedWith(Tmux& tmux, const std::string& refusal) {
        EXPECT_TRUE(tmux.waitForText(refusal)) << tmux.screen();
    }

    TempDir dir;
    const fs::path library = dir.path() / "cards.sqlite";
};

TEST_F(ResultsRun, ADeadHeatAndAScratchThroughARefusalOfEachKind) {
    Tmux tmux({"env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY, "--library", library.string(), "--results"}, dir.path());
    PaneUser user(tmux);
    ASSERT_TRUE(tmux.waitForText("1>  SARATOGA              08/14/1926  Race 5")) << tmux.screen();
    user.answer("Race? ", "1");
    user.answer("How many horses started in this race? ", "8");
    // Esc, a key of its own on the terminal, goes back to the list.
    user.waitForQuestion("Finish of 1. LANTERN (S for a scratch)? ");
    tmux.press("Escape");
    user.answer("Race? ", "1");
    user.answer("How many horses started in this race? ", "8");
    user.answer("Finish of 1. LANTERN (S for a scratch)? ", "9");
    refusedWith(tmux, "A race of 8 starters has no position 9...");
    user.answer("Finish of 1. LANTERN (S for a scratch)? ", "1");
    user.answer("Final odds of 1. LANTERN (nothing if not known)? ", "5-2");
    user.answer("Finish of 2. ROUTER (S for a scratch)? ", "s");
    user.answer("Finish of 3. BLUE COMET (S for a scratch)? ", "1");
    user.answer("1. LANTERN finished 1st too: a dead heat (y/n)? ", "n");
    refusedWith(tmux, "Two horses cannot share a place without a dead heat...");
    user.answer("Finish of 3. BLUE COMET (S for a scratch)? ", "1");
    user.answer("1. LANTERN finished 1st too: a dead heat (y/n)? ", "y");
    user.answer("Final odds of 3. BLUE COMET (nothing if not known)? ", "even");
    user.answer("$2 win payoff of 1. LANTERN (nothing if none)? ", "2.00");
    refusedWith(tmux, "A $2 payoff is at least $2.10...");
    user.answer("$2 win payoff of 1. LANTERN (nothing if none)? ", "10000");
    refusedWith(tmux, "A $2 payoff is at most $9,999.00...");
    user.answer("$2 win payoff of 1. LANTERN (nothing if none)? ", "6.20");
    user.answer("$2 place payoff of 1. LANTERN (nothing if none)? ", "4.20");
    user.answer("$2 show payoff of 1. LANTERN (nothing if none)? ", "3.00");
    user.answer("$2 win payoff of 3. BLUE COMET (nothing if none)? ", "$9.80");
    user.answer("$2 place payoff of 3. BLUE COMET (nothing if none)? ", "5.60");
    user.answer("$2 show payoff of 3. BLUE COMET (nothing if none)? ", "");

    // The summary, before anything is stored.
    ASSERT_TRUE(tmux.waitForText("Is all of this information correct (y/n)?")) << tmux.screen();
    const std::string summary = tmux.screen();
    for (const std::string line : {
             "     SARATOGA  08/14/1926  Race 5 (6 furlongs)",
             "         Horse                 Finish        Odds       Win     Place      Show",
             "      1. LANTERN               1st (dh)       5-2      6.20      4.20      3.00",
             "      2. ROUTER                scratched",
             "      3. BLUE COMET            1st (dh)       1-1      9.80      5.60",
             "     Starters: 8",
         })
        EXPECT_NE(summary.find(line + "\n"), std::string::npos) << line << "\n" << summary;
    EXPECT_EQ(SqliteCardLibrary(library).races()[0].results, std::nullopt);

    user.answer("Is all of this information correct (y/n)? ", "y");
    user.answer("Do you want to enter the results of another race (y/n)? ", "n");
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
    RaceResults typed{
        8, {{1, 1, false, 620, 420, 300}, {2, std::nullopt, true, {}, {}, {}}, {3, 1, false, 980, 560, std::nullopt}}};
    typed.horses[0].finalOdds = Odds{5, 2};
    typed.horses[2].finalOdds = Odds{1, 1};
    EXPECT_EQ(SqliteCardLibrary(library).races()[0].results, typed);
}

// The farewell left after the alternate screen keeps its colours, light
// red then bright white on black, and the shell's echo after it gets the
// terminal's own; none under NO_COLOR.
TEST_F(ResultsRun, TheFarewellStaysInItsColoursUnlessNoColour) {
    const struct {
        const char* noColour;
        const char* farewell;
    } cases[] = {
        {"NO_COLOR=",
         "\x1b[91m\x1b[40m         Thanks for using the \x1b[97mZELTRAN Thoroughbred Handicapper.\n"
         "\x1b[39m\x1b[49mafter\n"},
        {"NO_COLOR=1", "         Thanks for using the ZELTRAN Thoroughbred Handicapper.\nafter\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noColour);
        Tmux tmux({"sh", "-c", "\"$@\"; echo after", "sh", "env", "TERM=tmux-256color", c.noColour, "LC_ALL=C.UTF-8",
                   ZELTRAN_BINARY, "--library", library.string(), "--results"},
                  dir.path());
        PaneUser user(tmux);
        user.answer("Race? ", "");
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        const std::string history = tmux.historyWithAttributes();
        EXPECT_NE(history.find(c.farewell), std::string::npos) << history;
    }
}

// A terminal the screen cannot be drawn on is refused as a run refuses it:
// one line, status 1, no abort.
TEST_F(ResultsRun, ATerminalThatCannotDrawTheScreenIsRefusedInOneLine) {
    Tmux tmux({"sh", "-c", "\"$@\" 2>err", "sh", "env", "TERM=dumb", ZELTRAN_BINARY, "--library", library.string(),
               "--results"},
              dir.path());
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 1);
    EXPECT_EQ(readFile(dir.path() / "err"),
              "zeltran: cannot draw the screen on the terminal type \"dumb\": it has no cursor addressing\n");
}

TEST_F(ResultsRun, ImportResultsWithABadLineImportsNothingAndNamesTheLine) {
    const fs::path csv = dir.path() / "results.csv";
    writeFile(csv,
              "track,date,race,horse,finish,win,place,show\r\n"
              "SARATOGA,08/14/26,5,LANTERN,1,6.20,4.20,3.00\r\n"
              "SARATOGA,08/14/26,5,ROUTR,S,,,\r\n");
    const CommandResult bad =
        runCommand({ZELTRAN_BINARY, "--library", library.string(), "--import-results", csv.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "zeltran: " + csv.string() +
                           ": line 3: no rated horse ROUTR in race 5 at SARATOGA on 08/14/1926 in the card library;"
                           " nothing was imported\n");
    EXPECT_EQ(SqliteCardLibrary(library).races()[0].results, std::nullopt);

    writeFile(csv, replaced(readFile(csv), "ROUTR", "Router"));
    const CommandResult good =
        runCommand({ZELTRAN_BINARY, "--library", library.string(), "--import-results", csv.string()});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, csv.string() + ": results of 1 race stored\n");
    EXPECT_EQ(SqliteCardLibrary(library).races()[0].results,
              (RaceResults{1, {{1, 1, false, 620, 420, 300}, {2, std::nullopt, true, {}, {}, {}}}}));

    // The README's file, then a line that takes the place the dead heat leaves.
    writeFile(csv, "track,date,race,horse,finish,win,place,show\r\nSARATOGA,08/14/26,5,BLUE COMET,1,9.80,5.60,\r\n");
    ASSERT_EQ(runCommand({ZELTRAN_BINARY, "--library", library.string(), "--import-results", csv.string()}).status, 0);
    const fs::path mend = dir.path() / "mend.csv";
    writeFile(mend, "track,date,race,horse,finish,win,place,show\nSARATOGA,08/14/26,5,ROUTER,2,,3.40,\n");
    const CommandResult deadHeat =
        runCommand({ZELTRAN_BINARY, "--library", library.string(), "--import-results", mend.string()});
    EXPECT_EQ(deadHeat.status, 1);
    EXPECT_EQ(deadHeat.err, "zeltran: " + mend.string() +
                                ": line 2: the finish of ROUTER is 2nd: after 2 horses 1st in a dead heat the next "
                                "place is 3rd (LANTERN in the card library, BLUE COMET in the card library); nothing "
                                "was imported\n");
    EXPECT_EQ(SqliteCardLibrary(library).races()[0].results, (RaceResults{2,
                                                                          {{1, 1, false, 620, 420, 300},
                                                                           {2, std::nullopt, true, {}, {}, {}},
                                                                           {3, 1, false, 980, 560, std::nullopt}}}));
}

}  // namespace
}  // namespace zeltran::test
