// The hard copy on the built binary in tmux, printed through a CUPS
// scheduler of the test's own whose printer runs out of paper.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "one_horse_race.hpp"
#include "pane_user.hpp"
#include "private_scheduler.hpp"
#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

const std::string needsAttention = "Your printer needs attention.  Please fix it and then";
const std::string pressAnyKey = "press any key to continue...";
const std::string hardCopyQuestion = "Do you want to print a hard copy of these results (y/n)? ";
const std::string saveQuestion = "Do you want to save a file with these results (y/n)? ";
const std::string saveShown = "Do you want to save a file with these results (y/n)?";  // captures drop end blanks

class HardCopyRun : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
        const std::string problem = cups().ensureRunning();
        if (!problem.empty()) GTEST_SKIP() << "no private CUPS scheduler: " << problem;
    }

    static PrivateScheduler& cups() { return PrivateScheduler::instance(); }

    std::vector<std::string> zeltran() const {
        std::vector<std::string> command = {"env"};
        for (const std::string& setting : cups().environment()) command.push_back(setting);
        command.insert(command.end(),
                       {"LC_ALL=C.UTF-8", "XDG_STATE_HOME=" + (dir.path() / "state").string(), ZELTRAN_BINARY});
        return command;
    }

    TempDir dir;
    const fs::path paper = dir.path() / "paper.bin";
};

// The printer takes the whole job and only then reports an empty tray and
// stops its queue: the message comes for this race, before the save
// question, not at the next hard copy.
TEST_F(HardCopyRun, APrinterOutOfPaperAfterTakingTheJobNeedsAttentionInThatRace) {
    ASSERT_EQ(cups().addDefaultQueue("capture:" + paper.string() + "?media-empty"), "");
    Tmux tmux(zeltran(), dir.path());
    PaneUser user(tmux);
    ASSERT_TRUE(tmux.waitForText("Press any key when you are ready to continue...")) << tmux.screen();
    tmux.type(" ");
    for (const auto& [prompt, answer] : oneHorseUpToItsResults) user.answer(prompt, answer);
    user.answer(hardCopyQuestion, "y");

    ASSERT_TRUE(pollUntil(
        [&] {
            const std::string screen = tmux.screen();
            return screen.find(pressAnyKey) != std::string::npos || screen.find(saveShown) != std::string::npos;
        },
        Tmux::defaultTimeout))
        << tmux.screen();
    const std::string screen = tmux.screen();
    EXPECT_NE(screen.find(needsAttention), std::string::npos) << screen;
    ASSERT_EQ(screen.find(saveShown), std::string::npos) << screen;
    EXPECT_FALSE(fs::exists(paper));

    // Paper loaded, the queue started: the key sends the report again, and
    // only that copy comes out.
    cups().command({"lpadmin", "-p", "q", "-v", "capture:" + paper.string()});
    cups().command({"cupsenable", "q"});
    tmux.type(" ");
    user.answer(saveQuestion, "n");
    ASSERT_TRUE(fs::exists(paper));
    const std::string printed = readFile(paper);
    EXPECT_NE(printed.find("SEA BISCUIT"), std::string::npos) << printed;
    EXPECT_EQ(cups().jobsWaiting(), "");
    user.answer("Do you want to handicap another race on this card (y/n)? ", "n");
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The printer waits for paper that nobody loads: the retry finds it still
// out of paper, which is the fault again, with its messages, its key and
// no job left waiting; the report prints when paper comes.
TEST_F(HardCopyRun, APrinterStillOutOfPaperAtTheRetryNeedsAttentionAgain) {
    ASSERT_EQ(cups().addDefaultQueue("capture:" + paper.string() + "?media-wait"), "");
    std::vector<std::string> command = zeltran();
    command.insert(command.end() - 1, printFollow(std::chrono::seconds(1)));
    Tmux tmux(command, dir.path());
    PaneUser user(tmux);
    ASSERT_TRUE(tmux.waitForText("Press any key when you are ready to continue...")) << tmux.screen();
    tmux.type(" ");
    for (const auto& [prompt, answer] : oneHorseUpToItsResults) user.answer(prompt, answer);
    user.answer(hardCopyQuestion, "y");

    for (std::size_t fault = 1; fault <= 2; ++fault) {
        SCOPED_TRACE(fault);
        std::string screen;
        ASSERT_TRUE(pollUntil(
            [&] {
                screen = tmux.screen();
                return countOf(screen, pressAnyKey) == fault || screen.find(saveShown) != std::string::npos;
            },
            Tmux::defaultTimeout))
            << tmux.screen();
        EXPECT_EQ(countOf(screen, needsAttention), fault) << screen;
        ASSERT_EQ(screen.find(saveShown), std::string::npos) << screen;
        EXPECT_EQ(cups().jobsWaiting(), "");
        if (fault == 2) cups().command({"lpadmin", "-p", "q", "-v", "capture:" + paper.string()});
        tmux.type(" ");
    }
    user.answer(saveQuestion, "n");
    ASSERT_TRUE(fs::exists(paper));
    EXPECT_NE(readFile(paper).find("SEA BISCUIT"), std::string::npos) << readFile(paper);
    EXPECT_EQ(cups().jobsWaiting(), "");
    user.answer("Do you want to handicap another race on this card (y/n)? ", "n");
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
}

}  // namespace
}  // namespace zeltran::test
