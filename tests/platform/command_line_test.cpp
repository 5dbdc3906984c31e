// The built binary without a terminal: its arguments and its refusal to
// run on anything but a terminal.
#include <gtest/gtest.h>

#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

const std::string versionLine = "ZELTRAN Thoroughbred Handicapper 3.0\n";
const std::string usageStart = "Usage: zeltran";

enum class Outcome { help, version, unknown };

struct Line {
    std::vector<std::string> args;
    Outcome outcome;
    std::string named;  // in the error
};

// Short forms, bundles and unambiguous shortenings as GNU tools take them;
// --help anywhere wins; "--" ends the options and the program takes no
// other argument.
const Line lines[] = {
    {{"--help"}, Outcome::help, ""},
    {{"-h"}, Outcome::help, ""},
    {{"--version", "--help"}, Outcome::help, ""},
    {{"-V", "-h"}, Outcome::help, ""},
    {{"-Vh"}, Outcome::help, ""},
    {{"--he"}, Outcome::help, ""},
    {{"race.zel", "--help"}, Outcome::help, ""},
    {{"-x", "--help"}, Outcome::help, ""},
    {{"--version"}, Outcome::version, ""},
    {{"-V"}, Outcome::version, ""},
    {{"--v"}, Outcome::version, ""},
    {{"-V", "--version"}, Outcome::version, ""},
    {{"-V", "--"}, Outcome::version, ""},
    {{"-x"}, Outcome::unknown, "-x"},
    {{"-hx"}, Outcome::unknown, "-hx"},
    {{"race.zel"}, Outcome::unknown, "race.zel"},
    {{"--versions"}, Outcome::unknown, "--versions"},
    {{"--help=yes"}, Outcome::unknown, "--help=yes"},
    {{"--version", "-v"}, Outcome::unknown, "-v"},
    {{"-"}, Outcome::unknown, "-"},
    {{"---"}, Outcome::unknown, "---"},
    {{""}, Outcome::unknown, ""},
    {{"--", "--help"}, Outcome::unknown, "--help"},
    {{"-H", "-X"}, Outcome::unknown, "-H"},
};

TEST(CommandLine, HelpVersionAndUnknownArguments) {
    for (const Line& line : lines) {
        std::vector<std::string> argv = {ZELTRAN_BINARY};
        argv.insert(argv.end(), line.args.begin(), line.args.end());
        std::string shown;
        for (const std::string& arg : line.args) shown += "\"" + arg + "\" ";
        SCOPED_TRACE(shown);
        const CommandResult result = runCommand(argv);
        switch (line.outcome) {
            case Outcome::help:
                EXPECT_EQ(result.status, 0);
                EXPECT_EQ(result.out.rfind(usageStart, 0), 0u) << result.out;
                EXPECT_EQ(result.err, "");
                break;
            case Outcome::version:
                EXPECT_EQ(result.status, 0);
                EXPECT_EQ(result.out, versionLine);
                EXPECT_EQ(result.err, "");
                break;
            case Outcome::unknown:
                EXPECT_EQ(result.status, 2);
                EXPECT_EQ(result.out, "");
                // What was not understood, and one line that points to --help.
                EXPECT_EQ(result.err, "zeltran: unknown argument \"" + line.named +
                                          "\"\nTry \"zeltran --help\" for more information.\n");
                break;
        }
    }
}

// Where a reader of GNU conventions may read otherwise: a shortening of two
// options, a value after '=' or as the next argument, the optional value of
// --resume, a short option the program does not know after --import, what
// comes after "--", and POSIXLY_CORRECT in the environment.
// The help is read on a terminal of 80 columns.
TEST(CommandLine, TheHelpFitsEightyColumns) {
    const CommandResult result = runCommand({ZELTRAN_BINARY, "--help"});
    ASSERT_EQ(result.status, 0);
    std::size_t start = 0;
    for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = result.out.substr(start, end - start);
        EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST(CommandLine, ShorteningsValuesAndTheEndOfOptions) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    const std::string notATerminal = "zeltran: standard input is not a terminal; run it in a terminal window.\n";
    const auto refused = [](const std::string& problem) {
        return "zeltran: " + problem + "\nTry \"zeltran --help\" for more information.\n";
    };
    const auto missing = [](const std::vector<std::string>& files) {
        std::string err;
        for (const std::string& file : files) err += "zeltran: " + file + ": No such file or directory\n";
        return err;
    };
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        // A start of two options names neither.
        {{"--jo", "a"}, 2, refused("unknown argument \"--jo\"")},
        {{"--journ"}, 2, refused("unknown argument \"--journ\"")},
        {{"--no"}, 2, refused("unknown argument \"--no\"")},
        {{"--ex", "a"}, 2, refused("unknown argument \"--ex\"")},
        {{"--=a"}, 2, refused("unknown argument \"--=a\"")},
        {{"--im", "a"}, 2, refused("unknown argument \"--im\"")},
        // ...and an option's whole name is itself, though another starts with it.
        {{"--journal", "a", "--journals"}, 2, refused("--journals goes alone: it lists the journals and runs none")},
        {{"--import", "a", "--import-r", "b"},
         2,
         refused(
             "--import, --export, --results and --import-results are used one at a time, and not with another mode")},
        {{"--no-j", "--expo"}, 2, refused("--import, --export, --results and --import-results keep no journal")},
        // The next argument is a value only when it is no option; after '=' anything is.
        {{"--journal", "--no-journal"}, 2, refused("\"--journal\" needs a file name")},
        {{"--report", "-"}, 2, refused("\"--report\" needs a file name")},
        {{"--report", "--x"}, 2, refused("\"--report\" needs a file name")},
        {{"--report=--x"}, 1, missing({"--x"})},
        {{"--rep", "-x.journal"}, 2, refused("\"--report\" needs a file name")},
        {{"--journal=-x"}, 1, notATerminal},
        {{"--journal=", "a"}, 2, refused("\"--journal\" needs a file name")},
        // --resume takes one file, or none.
        {{"--resume", "--report", "a"}, 2, refused("--resume, --report and --csv are used one at a time")},
        {{"--resume", "a", "b"}, 2, refused("unknown argument \"b\"")},
        {{"--resume="}, 1, notATerminal},
        {{"--resume", "a"}, 1, notATerminal},
        // After --import, an argument that is no option is one more journal,
        // and so is one of short options not all known.
        {{"--library", library, "--import", "a", "b", "-x", "-hx", "-"}, 1, missing({"a", "b", "-x", "-hx", "-"})},
        {{"--library", library, "--import=a", "--", "--export", "-h"}, 1, missing({"a", "--export", "-h"})},
        {{"--import", "a", "--exp0rt"}, 2, refused("unknown argument \"--exp0rt\"")},
        {{"--import", "a", "-Vh"}, 0, ""},
        // "--" ends the options, once.
        {{"--version", "--", "-h"}, 2, refused("unknown argument \"-h\"")},
        {{"--", "--", "-V"}, 2, refused("unknown argument \"--\"")},
        {{"-V", "--", "--import", "a"}, 2, refused("unknown argument \"--import\"")},
    };
    for (const auto& c : cases) {
        for (const bool posixlyCorrect : {false, true}) {
            std::vector<std::string> argv = {ZELTRAN_BINARY};
            if (posixlyCorrect) argv = {"env", "POSIXLY_CORRECT=1", ZELTRAN_BINARY};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            std::string shown = posixlyCorrect ? "POSIXLY_CORRECT " : "";
            for (const std::string& arg : c.args) shown += "\"" + arg + "\" ";
            SCOPED_TRACE(shown);
            const CommandResult result = runCommand(argv);
            EXPECT_EQ(result.status, c.status);
            EXPECT_EQ(result.err, c.err);
            if (c.status == 0)
                EXPECT_EQ(result.out.rfind(usageStart, 0), 0u) << result.out;
            else
                EXPECT_EQ(result.out, "");
        }
    }
}

TEST(CommandLine, StandardInputThatIsNoTerminalEndsAtOnce) {
    TempDir dir;
    writeFile(dir.path() / "answers.txt", "SAR\n08/15/94\n");
    for (const std::string& input : {std::string("/dev/null"), (dir.path() / "answers.txt").string()}) {
        const CommandResult result = runCommand({ZELTRAN_BINARY}, input);
        SCOPED_TRACE(input);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // One line that says why.
        EXPECT_NE(result.err.find("not a terminal"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

// A name's bytes reach the terminal in the messages of standard error:
// escapes in it would clear the screen or set the window title.
TEST(CommandLine, NamesOnStandardErrorShowTheirControlBytesEscaped) {
    TempDir dir;
    const std::string name = (dir.path() / "card\x1b]0;owned\a\x1b[2J.journal").string();
    const std::string shown = (dir.path() / "card\\x1b]0;owned\\x07\\x1b[2J.journal").string();
    const CommandResult missing = runCommand({ZELTRAN_BINARY, "--report", name});
    EXPECT_EQ(missing.err, "zeltran: " + shown + ": No such file or directory\n");

    // Cut inside its second line, as by a crash.
    writeFile(name, "zeltran card journal 1\ntrack: SA");
    const CommandResult cut = runCommand({ZELTRAN_BINARY, "--report", name});
    EXPECT_EQ(cut.err.rfind("zeltran: " + shown + ": line 2 ", 0), 0u) << cut.err;

    const CommandResult unknown = runCommand({ZELTRAN_BINARY, "\x1b[2J\2332J"});
    EXPECT_EQ(unknown.err.rfind("zeltran: unknown argument \"\\x1b[2J\\x9b2J\"\n", 0), 0u) << unknown.err;

    for (const CommandResult* result : {&missing, &cut, &unknown}) {
        EXPECT_EQ(result->err.find_first_of("\x1b\a\x9b"), std::string::npos) << result->err;
    }
}

}  // namespace
}  // namespace zeltran::test
