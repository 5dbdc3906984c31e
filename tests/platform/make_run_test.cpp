// `make run`, the README's first command: the program it starts is the one
// the build made, and it shows the title screen in an 80x25 terminal.
#include <gtest/gtest.h>

#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

// The command `make run` runs last, with the release folder moved to the
// folder of this build so no second build is needed.
std::string makeRunCommand() {
    const CommandResult made = runCommand({"make", "-n", "-s", "--no-print-directory", "-C", ZELTRAN_SOURCE_DIR, "run",
                                           "RELEASE_DIR=" ZELTRAN_BUILD_DIR});
    if (made.status != 0) return {};
    std::string text = made.out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

TEST(MakeRun, StartsTheBuiltProgramAtItsTitleScreen) {
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    if (runCommand({"make", "--version"}).status != 0) GTEST_SKIP() << "make is not installed";
    const std::string command = makeRunCommand();
    ASSERT_FALSE(command.empty()) << "make -n run failed";
    TempDir dir;
    Tmux tmux({"sh", "-c", command}, dir.path(), 80, 25);
    EXPECT_TRUE(tmux.waitForText("Press any key when you are ready to continue...")) << command << "\n"
                                                                                     << tmux.screen();
    EXPECT_FALSE(tmux.exitStatus().has_value()) << command << "\n" << tmux.screen();
}

}  // namespace
}  // namespace zeltran::test
