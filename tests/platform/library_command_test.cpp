// The card library on the built binary: --import and --export, the
// refusals of the command line, a library that cannot serve, and imports
// and a live run at the same time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "journal/journal_reader.hpp"
#include "library/sqlite_card_library.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

const fs::path fixtures = fs::path(__FILE__).parent_path() / "fixtures";
const fs::path twoRaces = fixtures / "two_races.journal";

const std::string titlePrompt = "Press any key when you are ready to continue...";
const std::string firstQuestion = "Track where race is being run?";
const std::string libraryNotice = "The card library could not be opened -- going on without it.";

CommandResult zeltran(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ZELTRAN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv);
}

// The rows with the six result cells, AvgClass exact and the morning line cut off: --csv's rows.
std::string withoutResults(const std::string& csv) {
    std::string kept;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        std::string line = csv.substr(at, end - at);
        for (int cell = 0; cell < 8; ++cell) line.erase(line.rfind(','));
        kept += line + "\r\n";
        at = end + 2;
    }
    return kept;
}

TEST(LibraryCommand, ImportSaysWhatItAddedAndReplacedAndExportShowsIt) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    const CommandResult first = zeltran({"--library", library, "--import", twoRaces.string()});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, twoRaces.string() + ": 2 races added, 0 replaced, 0 unfinished\n");
    EXPECT_EQ(first.err, "");
    struct stat info {};
    ASSERT_EQ(::stat(library.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Again, with a journal cut in its second race and one that is missing:
    // the others still go in, and the status says one could not be used.
    const std::string journal = readFile(twoRaces);
    writeFile(dir.path() / "cut.journal", journal.substr(0, journal.find("race-length: 10")));
    const CommandResult again = zeltran({"--library", library, "--import", twoRaces.string(), "missing.journal",
                                         (dir.path() / "cut.journal").string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, twoRaces.string() + ": 0 races added, 2 replaced, 0 unfinished\n" +
                             (dir.path() / "cut.journal").string() + ": 0 races added, 1 replaced, 1 unfinished\n");
    EXPECT_EQ(again.err.rfind("zeltran: missing.journal: ", 0), 0u) << again.err;
    EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 1) << again.err;

    const CommandResult exported = zeltran({"--library", library, "--export"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.err, "");
    const CommandResult csv = zeltran({"--csv", twoRaces.string()});
    EXPECT_EQ(withoutResults(exported.out), csv.out);
    EXPECT_EQ(exported.out.substr(0, exported.out.find("\r\n")),
              csv.out.substr(0, csv.out.find("\r\n")) +
                  ",finish,scratched,starters,win_payoff,place_payoff,show_payoff,AvgClass exact,morning_line");
}

// A journal mended to drop a horse: --import says on its own output, under
// the journal's counts, that the horse's result is kept aside.
TEST(LibraryCommand, ImportSaysWhichResultsAreKeptAside) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    ASSERT_EQ(zeltran({"--library", library, "--import", twoRaces.string()}).status, 0);
    writeFile(
        dir.path() / "results.csv",
        "track,date,race,horse,finish,win,place,show\r\nBELMONT,06/15/94,3,\"DAN \"\"DASH\"\"\",1,4.20,3.00,2.40\r\n");
    ASSERT_EQ(zeltran({"--library", library, "--import-results", (dir.path() / "results.csv").string()}).status, 0);
    const std::string mended = (dir.path() / "mended.journal").string();
    const std::string journal = readFile(twoRaces);
    const std::size_t dan = journal.find("another-horse: y\nname: Dan");
    const std::size_t end = journal.find("another-horse: n\n", dan);
    writeFile(mended, journal.substr(0, dan) + journal.substr(end));

    const CommandResult dropped = zeltran({"--library", library, "--import", mended});
    EXPECT_EQ(dropped.status, 0);
    EXPECT_EQ(dropped.out, mended + ": 0 races added, 2 replaced, 0 unfinished\n" + mended +
                               ": race 3: the result of DAN \"DASH\" is kept aside: no such horse now\n");
    EXPECT_EQ(dropped.err, "");
    const CommandResult back = zeltran({"--library", library, "--import", twoRaces.string()});
    EXPECT_EQ(back.out, twoRaces.string() + ": 0 races added, 2 replaced, 0 unfinished\n");
    EXPECT_NE(zeltran({"--library", library, "--export"}).out.find(",1,no,1,4.20,3.00,2.40,"), std::string::npos);
}

TEST(LibraryCommand, ExportOfNoLibraryYetIsItsHeaderAndMakesNoFile) {
    TempDir dir;
    const CommandResult exported =
        runCommand({"env", "XDG_DATA_HOME=" + (dir.path() / "data").string(), ZELTRAN_BINARY, "--export"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out.find("track,date,race,"), 0u);
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "data"));
}

TEST(LibraryCommand, OptionsThatDoNotGoTogether) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--import", "a", "--export"},
         "--import, --export, --results and --import-results are used one at a time, and not with another mode"},
        {{"--export", "--report", "a"},
         "--import, --export, --results and --import-results are used one at a time, and not with another mode"},
        {{"--import", "a", "--no-journal"}, "--import, --export, --results and --import-results keep no journal"},
        {{"--export", "--journal", "a"}, "--import, --export, --results and --import-results keep no journal"},
        {{"--export", "--no-library"},
         "--import, --export, --results and --import-results work on the card library; --no-library does not apply"},
        {{"--library", "a", "--no-library"}, "--library and --no-library do not go together"},
        {{"--csv", "a", "--library", "b"}, "--report, --csv and --journals use no card library"},
        {{"--no-library", "--journals"}, "--report, --csv and --journals use no card library"},
        {{"--import"}, "\"--import\" needs a file name"},
        {{"--import-results"}, "\"--import-results\" needs a file name"},
        {{"--results", "--import-results", "r.csv"},
         "--import, --export, --results and --import-results are used one at a time, and not with another mode"},
        {{"--results", "--no-journal"}, "--import, --export, --results and --import-results keep no journal"},
        {{"--library"}, "\"--library\" needs a file name"},
        {{"a.journal", "--import", "b.journal"}, "unknown argument \"a.journal\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandResult result = zeltran(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "zeltran: " + c.message + "\nTry \"zeltran --help\" for more information.\n");
    }
}

TEST(LibraryCommand, AFileThatIsNoLibraryIsNamedAndLeftAsItWas) {
    TempDir dir;
    const fs::path notes = dir.path() / "notes.txt";
    writeFile(notes, "Dear diary,\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--import", twoRaces.string()}, std::vector<std::string>{"--export"}}) {
        std::vector<std::string> all = {"--library", notes.string()};
        all.insert(all.end(), args.begin(), args.end());
        const CommandResult result = zeltran(all);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "zeltran: " + notes.string() + ": not a card library; the file is left as it is\n");
    }
    EXPECT_EQ(readFile(notes), "Dear diary,\n");
}

// Names and cells may hold any byte: an escape in a message must not act on
// the terminal, so each shows as \xHH, as the journal modes show names.
TEST(LibraryCommand, BytesThatCannotBeTypedShowEscapedInEveryMessage) {
    TempDir dir;
    const std::string odd = "A\x1b[2JB";
    const std::string shown = "A\\x1b[2JB";
    const fs::path library = dir.path() / "cards.sqlite";
    const fs::path journal = dir.path() / (odd + ".journal");
    writeFile(journal, readFile(twoRaces));
    const fs::path results = dir.path() / (odd + ".csv");
    writeFile(results, "track,date,race,horse,finish,win,place,show\r\nBELMONT,06/15/94,3," + odd + ",1,,,\r\n");
    const fs::path notes = dir.path() / (odd + ".sqlite");
    writeFile(notes, "Dear diary,\n");
    const std::string folder = dir.path().string() + "/";
    const struct {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--library", library.string(), "--import", journal.string(), folder + odd},
         folder + shown + ".journal: 2 races added, 0 replaced, 0 unfinished\n",
         "zeltran: " + folder + shown + ": No such file or directory\n"},
        {{"--library", library.string(), "--import-results", results.string()},
         "",
         "zeltran: " + folder + shown + ".csv: line 2: no rated horse " + shown +
             " in race 3 at BELMONT on 06/15/94 in the card library; nothing was imported\n"},
        {{"--library", library.string(), "--import-results", folder + odd},
         "",
         "zeltran: " + folder + shown + ": No such file or directory\n"},
        {{"--library", notes.string(), "--export"},
         "",
         "zeltran: " + folder + shown + ".sqlite: not a card library; the file is left as it is\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CommandResult result = zeltran(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

// ulimit -f: a write past the limit fails like a write to a full disk. The
// modes say so and end with status 1; the races stored before it stay.
TEST(LibraryCommand, AFileSizeLimitIsMetLikeAFullDisk) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    ASSERT_EQ(zeltran({"--library", library, "--import", twoRaces.string()}).status, 0);
    const std::string journal = readFile(twoRaces);
    std::vector<std::string> args = {
        "sh", "-c", "ulimit -f 64 && exec \"$0\" \"$@\"", ZELTRAN_BINARY, "--library", library, "--import"};
    for (int i = 0; i < 20; ++i) {
        const fs::path file = dir.path() / ("track" + std::to_string(i) + ".journal");
        writeFile(file, replaced(journal, "track: belmont", "track: track " + std::to_string(i)));
        args.push_back(file.string());
    }
    const CommandResult limited = runCommand(args);
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_NE(limited.err.find("zeltran: " + library +
                               ": the card library could not be written (is the disk full?); nothing was stored\n"),
              std::string::npos)
        << limited.err;
    const CommandResult exported = zeltran({"--library", library, "--export"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The first journal's 3 horses and those of every journal said to be added.
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_EQ(lines(exported.out), 1 + 3 + 3 * lines(limited.out));
}

class LibraryRun : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
};

TEST_F(LibraryRun, ALibraryThatCannotBeOpenedGetsANoticeBeforeTheTitleAndTheRunGoesOn) {
    const fs::path notes = dir.path() / "notes.txt";
    writeFile(notes, "Dear diary,\n");
    Tmux tmux({"env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY, "--library", notes.string()}, dir.path(), 200, 25);
    ASSERT_TRUE(tmux.waitForText(libraryNotice)) << tmux.screen();
    ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
    tmux.type(" ");
    ASSERT_TRUE(tmux.waitForText(firstQuestion)) << tmux.screen();
    tmux.press("C-c");
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    // Why, on standard error once the terminal is given back.
    EXPECT_NE(tmux.history().find("zeltran: " + notes.string() + ": not a card library"), std::string::npos)
        << tmux.history();
    EXPECT_EQ(readFile(notes), "Dear diary,\n");
}

// One race of two horses, then the farewell.
Answers oneRace() {
    Answers a = {"saratoga", "06/15/94", "5", "3"};
    add(a, raceHorses(2));
    add(a, {"n", "n", "n"});
    return a;
}

TEST_F(LibraryRun, TwoImportsAndALiveRunAtTheSameTimeAllGetIn) {
    const std::string library = (dir.path() / "cards.sqlite").string();
    // Journals of other tracks, so that every race is a race of its own.
    const std::string journal = readFile(twoRaces);
    std::vector<std::vector<std::string>> imports(2, std::vector<std::string>{"--library", library, "--import"});
    for (int i = 0; i < 20; ++i) {
        const fs::path file = dir.path() / ("track" + std::to_string(i) + ".journal");
        writeFile(file, replaced(journal, "track: belmont", "track: track " + std::to_string(i)));
        imports[static_cast<std::size_t>(i % 2)].push_back(file.string());
    }
    const fs::path liveJournal = dir.path() / "live.journal";
    Tmux live({"env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY, "--journal", liveJournal.string(), "--library", library},
              dir.path());
    ASSERT_TRUE(live.waitForText(titlePrompt)) << live.screen();
    live.type(" ");
    ASSERT_TRUE(live.waitForText(firstQuestion)) << live.screen();
    const Answers answers = oneRace();
    // The imports go on while the live run reaches its results table.
    std::vector<std::future<CommandResult>> running;
    for (const auto& args : imports)
        running.push_back(std::async(std::launch::async, [&args] { return zeltran(args); }));
    // Each answer once the one before is in the journal, so that none lands
    // in a moment that drops keys.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        live.answer(answers[i]);
        ASSERT_TRUE(
            pollUntil([&] { return readJournal(readFile(liveJournal)).entries.size() == i + 1; }, Tmux::defaultTimeout))
            << "answer " << i << "\n"
            << live.screen();
    }
    for (auto& import : running) {
        const CommandResult result = import.get();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
    }
    ASSERT_TRUE(live.waitForExit()) << live.screen();
    EXPECT_EQ(live.exitStatus(), 0);
    const CommandResult exported = zeltran({"--library", library, "--export"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // 20 journals of 3 horses, and the live race of 2.
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1 + 20 * 3 + 2);
    EXPECT_NE(exported.out.find("SARATOGA,06/15/94,5,"), std::string::npos);

    // The live race with its journal and the lines of its answers there.
    const std::string typed = readFile(liveJournal);
    const auto lineOf = [&](const std::string& text) {
        return 1 +
               static_cast<int>(std::count(typed.begin(), typed.begin() + static_cast<long>(typed.find(text)), '\n'));
    };
    int liveRaces = 0;
    for (const StoredRace& race : SqliteCardLibrary(library).races()) {
        if (race.race.card.track != "SARATOGA") continue;
        ++liveRaces;
        EXPECT_EQ(race.race.journal, liveJournal.string());
        EXPECT_EQ(race.race.firstLine, lineOf("race-number: 5"));
        EXPECT_EQ(race.race.lastLine + 1, lineOf("hard-copy: n"));
    }
    EXPECT_EQ(liveRaces, 1);
}

}  // namespace
}  // namespace zeltran::test
