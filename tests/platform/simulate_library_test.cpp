// zeltran_simulate_library, the built tool: its usage, its version, the
// counts it refuses, and the library and journals it makes.
#include <gtest/gtest.h>

#include "library/sqlite_card_library.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a new folder, and the tool runs in it as a process of its own, judged by its exit
// status, its two output streams and the files it leaves.
class SimulateLibrary : public testing::Test {
protected:
    // The tool with `dir` as its working folder.
    CommandResult simulate(const std::vector<std::string>& args) const {
        // env -C changes folder before it starts the tool, so relative names such as sim.sqlite
        // end up in dir. Arguments are passed on as separate items, so an empty one reaches the
        // tool as an empty argument.
        std::vector<std::string> argv = {"env", "-C", dir.path().string(), ZELTRAN_SIMULATOR};
        argv.insert(argv.end(), args.begin(), args.end());
        return runCommand(argv);
    }
    // Looks for any entry at all, so a leftover under an unexpected name counts as well.
    bool nothingMade() const { return fs::is_empty(dir.path()); }

    TempDir dir;
};

TEST_F(SimulateLibrary, HelpAndVersionMakeNothing) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const CommandResult result = simulate({help});
        EXPECT_EQ(result.status, 0);
        // rfind with position 0 can match only at the very start, so this asks whether the output
        // begins with the usage line; the help text after it is left free.
        EXPECT_EQ(result.out.rfind("usage: zeltran_simulate_library [--journals] PATH [RACES [SEED]]\n", 0), 0u)
            << result.out;
        EXPECT_EQ(result.err, "");
    }
    for (const char* version : {"--version", "-V"}) {
        SCOPED_TRACE(version);
        const CommandResult result = simulate({version});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "zeltran_simulate_library (ZELTRAN Thoroughbred Handicapper) 3.0\n");
    }
    EXPECT_TRUE(nothingMade());
}

TEST_F(SimulateLibrary, WhatIsNoCountOrNoSeedIsRefusedAndMakesNothing) {
    // The edges are chosen on purpose. 3360001 is one above the largest count and gets a message
    // of its own, while 99999999999 gets the general one. 18446744073709551616 is 2 to the 64th,
    // one more than an unsigned 64-bit seed can hold. The missing PATH is called a library or a
    // folder depending on --journals.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"sim.sqlite", "0"}, "RACES is a whole number from 1 up, not \"0\""},
        {{"sim.sqlite", "-3"}, "RACES is a whole number from 1 up, not \"-3\""},
        {{"sim.sqlite", "12x"}, "RACES is a whole number from 1 up, not \"12x\""},
        {{"sim.sqlite", "1.5"}, "RACES is a whole number from 1 up, not \"1.5\""},
        {{"sim.sqlite", "+5"}, "RACES is a whole number from 1 up, not \"+5\""},
        {{"sim.sqlite", ""}, "RACES is a whole number from 1 up, not \"\""},
        {{"sim.sqlite", "99999999999"}, "RACES is a whole number from 1 up, not \"99999999999\""},
        {{"sim.sqlite", "3360001"},
         "RACES is at most 3360000, not \"3360001\": no more cards have a track and day of their own"},
        {{"--journals", "cards", "many"}, "RACES is a whole number from 1 up, not \"many\""},
        {{"sim.sqlite", "10", "-1"}, "SEED is a whole number from 0 up, not \"-1\""},
        {{"sim.sqlite", "10", "18446744073709551616"},
         "SEED is a whole number from 0 up, not \"18446744073709551616\""},
        {{"sim.sqlite", "10", "7", "more"}, "one argument too many: more"},
        {{}, "no PATH: name the library to make"},
        {{"--journals"}, "no PATH: name the folder to make"},
        {{"--races", "10"}, "unknown option --races"},
        {{"-x"}, "unknown option -x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandResult result = simulate(c.args);
        // Status 2 stands for a command line that is refused; a run that fails for another reason,
        // such as a library already there, gives 1.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // The message must be followed at once by the usage on the next line; how the usage goes
        // on is not compared.
        EXPECT_EQ(result.err.rfind("zeltran_simulate_library: " + c.message + "\nusage: ", 0), 0u) << result.err;
        // All cases share one folder, so this has to hold after each: something made by one would
        // also fail those after it.
        EXPECT_TRUE(nothingMade());
    }
}

TEST_F(SimulateLibrary, ALibraryAndJournalsOfTheCurrentFormat) {
    // The arguments are the path, the number of races and the seed.
    const CommandResult library = simulate({"sim.sqlite", "20", "7"});
    EXPECT_EQ(library.status, 0) << library.err;
    EXPECT_EQ(library.out, "sim.sqlite: 20 simulated races with their results\n");
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "sim.sqlite"));
    // Marked as simulated, and every starter with final odds.
    SqliteCardLibrary made(dir.path() / "sim.sqlite", SqliteCardLibrary::Use::read);
    EXPECT_TRUE(made.simulated());
    // Results are dereferenced without a check, so each simulated race has to come with them.
    // Final odds must be there for a horse that ran and absent for a scratched one, so the
    // comparison works in both directions.
    for (const StoredRace& race : made.races())
        for (const HorseResult& horse : race.results->horses) EXPECT_EQ(horse.finalOdds.has_value(), !horse.scratched);
    // The same path again, now without a seed, which may be left out. The tool must refuse rather
    // than overwrite or add to the library.
    const CommandResult again = simulate({"sim.sqlite", "20"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "zeltran_simulate_library: sim.sqlite is there already\n");

    // Here the path names a folder, and the count is still one of races, not of journals: 20 races
    // make two cards.
    const CommandResult journals = simulate({"--journals", "cards", "20"});
    EXPECT_EQ(journals.status, 0) << journals.err;
    EXPECT_EQ(journals.out, "cards: 2 card journals of 20 simulated races, and results.csv\n");
    const std::string journal = readFile(dir.path() / "cards" / "card-0001.journal");
    EXPECT_EQ(journal.rfind("zeltran card journal 2\n", 0), 0u) << journal;
    // Searched for with a line end on both sides, so that it matches only as a whole line.
    EXPECT_NE(journal.find("\nsettings-file: missing\n"), std::string::npos) << journal;
    const std::string results = readFile(dir.path() / "cards" / "results.csv");
    // Only the header is compared, with its CR LF ending; the rows depend on the simulated races.
    EXPECT_EQ(results.rfind("track,date,race,horse,finish,win,place,show,odds,morning_line\r\n", 0), 0u) << results;
}

}  // namespace
}  // namespace zeltran::test
