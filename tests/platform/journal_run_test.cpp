// The card journal on the built binary: a run killed in the middle of a
// horse and resumed, the reports and the CSV of a journal without a
// terminal, the journals that do not fit, and a journal that cannot be made.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal_reader.hpp"
#include "journal_answers.hpp"
#include "support/ordinary_user.hpp"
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

// One race of two horses, saved to card.zel, then the farewell.
Answers oneRace() {
    Answers a = {"belmont", "06/15/94", "3", "3"};
    add(a, raceHorses(2));
    add(a, {"n", "y", "card", "n"});
    return a;
}

// The one journal in the folder; empty while there is none.
fs::path journalIn(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".journal") return entry.path();
    return {};
}

std::size_t answersIn(const fs::path& folder) {
    const fs::path journal = journalIn(folder);
    return journal.empty() ? 0 : answersTypedIn(journal);
}

// Types answers from `from` on, each once the one before is in the journal
// of the folder, so that none lands in a moment that drops keys.
void typeAnswers(Tmux& tmux, const fs::path& folder, const Answers& answers, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        tmux.answer(answers[i]);
        ASSERT_TRUE(pollUntil([&] { return answersIn(folder) == i + 1; }, Tmux::defaultTimeout))
            << "answer " << i << " \"" << answers[i] << "\"\n"
            << tmux.screen();
    }
}

class JournalRun : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    }
    std::vector<std::string> zeltran(const fs::path& state, std::vector<std::string> args = {}) {
        std::vector<std::string> command = {"env", "LC_ALL=C.UTF-8", "XDG_STATE_HOME=" + state.string(),
                                            ZELTRAN_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        return command;
    }
    // Ctrl-C ends the shell that waits for the program too, so its end is
    // seen from the process.
    void endRun(Tmux& tmux) {
        const pid_t program = tmux.programPid();
        tmux.press("C-c");
        EXPECT_TRUE(pollUntil([&] { return processGone(program); }, Tmux::defaultTimeout)) << tmux.screen();
    }
    TempDir dir;
};

TEST_F(JournalRun, KilledInTheMiddleOfAHorseAndResumedAtTheSameQuestionWithTheSameResults) {
    const Answers answers = oneRace();
    const std::string stopAt = "What was the total of all the 2nd call positions for";
    // Up to the second horse's field size: the next question comes at once.
    const std::size_t typedBefore = 4 + horseFromOtherRace("x").size() + 1 + 3;

    // Typed without a stop, in a folder of its own.
    const fs::path whole = dir.path() / "whole";
    fs::create_directories(whole);
    {
        Tmux tmux(zeltran(whole / "state"), whole);
        ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
        tmux.type(" ");
        ASSERT_TRUE(tmux.waitForText(firstQuestion)) << tmux.screen();
        typeAnswers(tmux, whole / "state" / "zeltran", answers, 0, answers.size());
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        EXPECT_EQ(tmux.exitStatus(), 0);
    }

    const fs::path state = dir.path() / "state";
    std::string screenAtStop;
    std::string cursorAtStop;
    {
        Tmux tmux(zeltran(state), dir.path());
        ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
        tmux.type(" ");
        ASSERT_TRUE(tmux.waitForText(firstQuestion)) << tmux.screen();
        typeAnswers(tmux, state / "zeltran", answers, 0, typedBefore);
        ASSERT_TRUE(tmux.waitForText(stopAt)) << tmux.screen();
        ASSERT_TRUE(tmux.waitForText("ROUTER in those races?")) << tmux.screen();
        // A crash: no chance to tidy up.
        screenAtStop = tmux.screen();
        cursorAtStop = tmux.format("#{cursor_x},#{cursor_y}");
        ASSERT_EQ(::kill(tmux.programPid(), SIGKILL), 0);
        ASSERT_TRUE(tmux.waitForExit());
    }
    {
        Tmux tmux(zeltran(state, {"--resume"}), dir.path());
        ASSERT_TRUE(pollUntil([&] { return tmux.screen() == screenAtStop; }, Tmux::defaultTimeout))
            << "expected\n"
            << screenAtStop << "\nshown\n"
            << tmux.screen();
        EXPECT_EQ(tmux.format("#{cursor_x},#{cursor_y}"), cursorAtStop);
        typeAnswers(tmux, state / "zeltran", answers, typedBefore, answers.size());
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        EXPECT_EQ(tmux.exitStatus(), 0);
    }
    ASSERT_TRUE(fs::exists(dir.path() / "card.zel"));
    EXPECT_EQ(readFile(dir.path() / "card.zel"), readFile(whole / "card.zel"));
    // The same but for the folder each run was started in.
    const auto withoutFolder = [](std::string journal) {
        const std::size_t at = journal.find("\nfolder: ");
        return at == std::string::npos ? journal : journal.erase(at, journal.find('\n', at + 1) - at);
    };
    EXPECT_EQ(withoutFolder(readFile(journalIn(state / "zeltran"))),
              withoutFolder(readFile(journalIn(whole / "state" / "zeltran"))));
}

TEST_F(JournalRun, AJournalThatCannotBeMadeGetsANoticeBeforeTheTitleAndTheRunGoesOn) {
    writeFile(dir.path() / "taken", "not a folder");
    writeFile(dir.path() / "old.journal", "zeltran card journal 1\n");
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{}, "(" + (dir.path() / "taken" / "zeltran").string() + ": Not a directory)"},
        {{"--journal", "old.journal"}, "(old.journal: File exists)"},
    };
    const std::string notice = "The card journal could not be created -- going on without it.";
    for (const auto& c : cases) {
        // The notice stands only for its pause: read from what the program
        // wrote, it is there however late a look at the screen comes.
        const fs::path written = dir.path() / "pane.bytes";
        fs::remove(written);
        Tmux tmux(afterEnter("exec \"$@\"", zeltran(dir.path() / "taken", c.args)), dir.path());
        tmux.pipeOutput(written);
        tmux.press("Enter");
        ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
        std::string bytes;
        ASSERT_TRUE(pollUntil(
            [&] {
                bytes = readFile(written);
                return bytes.find(titlePrompt) != std::string::npos;
            },
            Tmux::defaultTimeout));
        const std::size_t shown = bytes.find(notice);
        ASSERT_NE(shown, std::string::npos) << bytes;
        EXPECT_NE(bytes.find(c.reason, shown), std::string::npos) << bytes;
        EXPECT_LT(shown, bytes.find(titlePrompt));
        tmux.type(" ");
        ASSERT_TRUE(tmux.waitForText(firstQuestion)) << tmux.screen();
        endRun(tmux);
    }
    EXPECT_EQ(readFile(dir.path() / "old.journal"), "zeltran card journal 1\n");

    // Without a journal there is no notice, and nothing in the state folder.
    Tmux tmux(zeltran(dir.path() / "state", {"--no-journal"}), dir.path());
    ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("journal"), std::string::npos);
    endRun(tmux);
    EXPECT_FALSE(fs::exists(dir.path() / "state"));
}

TEST_F(JournalRun, ARunThatEndsWithNoAnswerLeavesNoJournal) {
    const fs::path state = dir.path() / "state";
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--journal", "card.journal"}}) {
        {
            // A quit at the title screen.
            Tmux tmux(zeltran(state, args), dir.path());
            ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
            endRun(tmux);
        }
        {
            // A quit at the first question.
            Tmux tmux(zeltran(state, args), dir.path());
            ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
            tmux.type(" ");
            ASSERT_TRUE(tmux.waitForText(firstQuestion)) << tmux.screen();
            endRun(tmux);
        }
        {
            // A terminal that cannot draw the screen is refused.
            std::vector<std::string> command = zeltran(state, args);
            command.insert(command.begin() + 1, "TERM=dumb");
            Tmux tmux(command, dir.path(), 200, 25);
            ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
            EXPECT_EQ(tmux.exitStatus(), 1);
        }
        EXPECT_EQ(journalIn(state / "zeltran"), fs::path());
        EXPECT_FALSE(fs::exists(dir.path() / "card.journal"));
    }
}

TEST_F(JournalRun, AJournalThatALiveRunHoldsIsNotTakenByAnotherRun) {
    const fs::path state = dir.path() / "state";
    const Answers answers = oneRace();
    Tmux live(zeltran(state), dir.path());
    ASSERT_TRUE(live.waitForText(titlePrompt)) << live.screen();
    live.type(" ");
    ASSERT_TRUE(live.waitForText(firstQuestion)) << live.screen();
    typeAnswers(live, state / "zeltran", answers, 0, 3);
    const fs::path journal = journalIn(state / "zeltran");
    const std::string before = readFile(journal);

    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--resume", journal.string()},
         "zeltran: " + journal.string() + ": the card journal is in use by another run"},
        // The one journal there is in use: none is left to resume.
        {{"--resume"}, "zeltran: no card journal to resume in " + (state / "zeltran").string()},
    };
    for (const auto& c : cases) {
        Tmux other(zeltran(state, c.args), dir.path(), 200, 25);
        ASSERT_TRUE(other.waitForExit()) << other.screen();
        EXPECT_EQ(other.exitStatus(), 1);
        EXPECT_NE(other.history().find(c.message), std::string::npos) << other.history();
    }
    EXPECT_EQ(readFile(journal), before);
    // The live run goes on with its journal as if nothing had happened.
    typeAnswers(live, state / "zeltran", answers, 3, 5);
    endRun(live);
}

TEST_F(JournalRun, NothingToResumeIsSaidOnStandardErrorWithStatusOne) {
    const fs::path state = dir.path() / "state";
    fs::create_directories(state / "zeltran");
    // A journal with no answer, as a run stopped at the title screen once left.
    writeFile(state / "zeltran" / "2026-12-21_02-00-00.journal", "zeltran card journal 1\n");
    writeFile(dir.path() / "notes.txt", "Dear diary,\n");
    // Lines to set aside, in a file of two names.
    const std::string twoRacesText = readFile(twoRaces);
    std::string mismatch = twoRacesText;
    mismatch.replace(mismatch.find("race-number: 4\n"), 15, "name: 4\n");
    writeFile(dir.path() / "linked.journal", mismatch);
    fs::create_hard_link(dir.path() / "linked.journal", dir.path() / "other name.journal");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--resume"}, "zeltran: no card journal to resume in " + (state / "zeltran").string()},
        {{"--resume", twoRaces.string()},
         "zeltran: " + twoRaces.string() + ": the run of this journal came to its end; there is nothing to resume"},
        {{"--resume", "notes.txt"},
         "zeltran: notes.txt: line 1 is not the first line of a card journal (\"zeltran card journal 2\")"},
        {{"--resume", "linked.journal"},
         "zeltran: linked.journal: the lines that cannot be replayed could not be set aside: the journal has other "
         "names (hard links)"},
    };
    for (const auto& c : cases) {
        // Wide enough for the message on one line: no screen is drawn.
        Tmux tmux(zeltran(state, c.args), dir.path(), 200, 25);
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        EXPECT_EQ(tmux.exitStatus(), 1);
        EXPECT_NE(tmux.history().find(c.message), std::string::npos) << tmux.history();
    }
    EXPECT_EQ(readFile(dir.path() / "notes.txt"), "Dear diary,\n");
    EXPECT_EQ(readFile(dir.path() / "linked.journal"), mismatch);

    // A journal to go on with that this user may not write says why.
    const fs::path kept = dir.path() / "kept.journal";
    writeFile(kept, twoRacesText.substr(0, twoRacesText.find("race-number: 4\n") + 15));
    fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::string> command = zeltran(state, {"--resume", "kept.journal"});
    if (::geteuid() == 0) {
        fs::permissions(dir.path(), fs::perms::all);
        command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        // The build may be in a folder only its owner may enter.
        std::replace(command.begin(), command.end(), std::string(ZELTRAN_BINARY),
                     runnableByOrdinaryUser(ZELTRAN_BINARY, dir.path()).string());
    }
    Tmux tmux(command, dir.path(), 200, 25);
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 1);
    EXPECT_NE(tmux.history().find("zeltran: kept.journal: cannot be opened to go on with it: Permission denied"),
              std::string::npos)
        << tmux.history();
}

TEST(JournalBatch, TheReportOfAJournalIsItsResultsFileAndNeedsNoTerminal) {
    TempDir dir;
    const CommandResult report = runCommand({ZELTRAN_BINARY, "--report", twoRaces.string()});
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.err, "");
    EXPECT_EQ(report.out, readFile(fixtures / "two_races.zel"));
}

TEST(JournalBatch, TheCsvOfTwoRacesReadsBackAsATable) {
    if (runCommand({"python3", "--version"}).status != 0) GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    const CommandResult csv = runCommand({ZELTRAN_BINARY, "--csv", twoRaces.string()});
    ASSERT_EQ(csv.status, 0) << csv.err;
    writeFile(dir.path() / "card.csv", csv.out);
    const char* script =
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
        "print(len(rows), sorted(set(len(r) for r in rows)))\n"
        "for r in rows: print('|'.join(r))\n";
    const CommandResult parsed = runCommand({"python3", "-c", script, (dir.path() / "card.csv").string()});
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    EXPECT_EQ(parsed.out,
              "4 [18]\n"
              "track|date|race|length|horse|name|ESI|FSI|AvgClass|PCR|PCR bracketed|Rec|RL|Str|Ability Time|"
              "Ability Time seconds|Ability Time bracketed|comments\n"
              "BELMONT|06/15/94|3|5-1/2 furlongs|1|SMITH, JR|62|68|+0.4|125|no|n|+|n|70.3|70.6|yes|\n"
              "BELMONT|06/15/94|3|5-1/2 furlongs|2|DAN \"DASH\"|78|83|+0.0|182|no|+|+|n|71.4|71.8|yes|w,\n"
              "BELMONT|06/15/94|4|1-1/16 miles|1|LANTERN|62|68|+0.4|125|no|n|+|n|35.0|95.0|yes|\n");
}

TEST(JournalBatch, JournalsThatDoNotFitGetOneMessageWithTheFileTheLineAndTheQuestion) {
    TempDir dir;
    const std::string journal = readFile(twoRaces);
    // Race 3's report: the results file up to where race 4's begins.
    const std::string both = readFile(fixtures / "two_races.zel");
    const std::string reportStart = "\r\n  " + std::string(77, '=') + "\r\n  *********************  ZELTRAN";
    const std::string race3 = both.substr(0, both.find(reportStart, 1));
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = journal;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    writeFile("mismatch.journal", edited("race-number: 4\n", "name: 4\n"));
    writeFile("cut.journal", journal.substr(0, journal.find("race-number: 4\n") + 15 + 8));
    writeFile("version.journal", edited("zeltran card journal 1", "zeltran card journal 9"));
    writeFile("empty.journal", "");
    // The start of the program itself: a binary file, of a size that does
    // not depend on the build.
    writeFile("program.journal", readFile(ZELTRAN_BINARY).substr(0, 65536));
    const struct {
        std::string file;
        std::string err;
        bool firstRaceReported;
    } cases[] = {
        {"mismatch.journal",
         "zeltran: mismatch.journal: line 71: expected an answer to the question \"race-number\", found \"name\"\n",
         true},
        {"cut.journal",
         "zeltran: cut.journal: line 72 is cut short: the file ends inside it; expected an answer to the question "
         "\"race-length\"\n",
         true},
        {"version.journal",
         "zeltran: version.journal: line 1 names a version of the card journal this program does not read; "
         "expected an answer to the question \"track\"\n",
         false},
        {"empty.journal",
         "zeltran: empty.journal: line 1 is not the first line of a card journal (\"zeltran card journal 2\"); "
         "expected an answer to the question \"track\"\n",
         false},
        {"program.journal",
         "zeltran: program.journal: line 1 is not the first line of a card journal (\"zeltran card journal 2\"); "
         "expected an answer to the question \"track\"\n",
         false},
        {"missing.journal", "zeltran: missing.journal: No such file or directory\n", false},
    };
    for (const auto& c : cases) {
        for (const char* mode : {"--report", "--csv"}) {
            const CommandResult result = runCommand({ZELTRAN_BINARY, mode, c.file});
            EXPECT_EQ(result.status, 1) << c.file << ' ' << mode;
            EXPECT_EQ(result.err, c.err) << mode;
            if (std::string(mode) == "--report") {
                EXPECT_EQ(result.out, c.firstRaceReported ? race3 : "") << c.file;
            } else if (!c.firstRaceReported) {
                EXPECT_EQ(result.out, "") << c.file << ": a refused journal gets no header row";
            }
        }
    }
}

TEST(JournalBatch, OptionsThatDoNotGoTogetherAreRefused) {
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{"--report"}, "\"--report\" needs a file name"},
        {{"--csv="}, "\"--csv\" needs a file name"},
        {{"--report", "a", "--csv", "b"}, "--resume, --report and --csv are used one at a time"},
        {{"--journal", "a", "--no-journal"}, "--journal and --no-journal do not go together"},
        {{"--report", "a", "--no-journal"}, "--report and --csv keep no journal"},
        {{"--resume", "--journal", "a"}, "--resume goes on in the journal it replays; --journal does not apply"},
        {{"--resume", "a", "--no-journal"}, "--resume goes on in the journal it replays; --no-journal does not apply"},
        {{"--no-journal", "--resume"}, "--resume goes on in the journal it replays; --no-journal does not apply"},
        {{"--re", "a"}, "unknown argument \"--re\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {ZELTRAN_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandResult result = runCommand(argv);
        EXPECT_EQ(result.status, 2) << c.problem;
        EXPECT_EQ(result.err, "zeltran: " + c.problem + "\nTry \"zeltran --help\" for more information.\n");
    }
}

}  // namespace
}  // namespace zeltran::test
