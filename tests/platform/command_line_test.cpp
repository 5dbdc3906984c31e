// The built binary without a terminal: its arguments and its refusal to
// run on anything but a terminal.
#include <gtest/gtest.h>

#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

TEST(CommandLine, VersionAndHelpGoToStandardOutput) {
    const CommandResult version = runCommand({ZELTRAN_BINARY, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ZELTRAN Thoroughbred Handicapper 3.0\n");
    EXPECT_EQ(version.err, "");

    const CommandResult help = runCommand({ZELTRAN_BINARY, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: zeltran", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
}

TEST(CommandLine, AnyOtherArgumentIsAUsageError) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-x"}, {"race.zel"}, {"--help", "--version"},
                                                {"--versions"}, {""}}) {
        std::vector<std::string> argv = {ZELTRAN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        const CommandResult result = runCommand(argv);
        SCOPED_TRACE(args.front());
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage: zeltran"), std::string::npos) << result.err;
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

}  // namespace
}  // namespace zeltran::test
