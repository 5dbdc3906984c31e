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
