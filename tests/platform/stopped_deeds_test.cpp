// The built binary killed in the middle of a save or a hard copy, then
// resumed: the save is made once, the hard copy offered again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal_reader.hpp"
#include "silent_print_service.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

// One race of two horses, printed or not, saved to card.zel.
Answers raceSaved(const std::string& hardCopy) {
    Answers a = {"belmont", "06/15/94", "3", "3"};
    add(a, raceHorses(2));
    add(a, {hardCopy, "y", "card", "n"});
    return a;
}

JournalEntries entriesOf(const fs::path& journal) {
    return fs::exists(journal) ? readJournal(readFile(journal)).entries : JournalEntries{};
}

class StoppedDeed : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    }

    std::vector<std::string> zeltran(const std::vector<std::string>& args,
                                     const std::vector<std::string>& environment = {}) {
        // env's options come before the first setting.
        std::vector<std::string> command = {"env"};
        command.insert(command.end(), environment.begin(), environment.end());
        command.push_back("LC_ALL=C.UTF-8");
        command.push_back(ZELTRAN_BINARY);
        command.insert(command.end(), args.begin(), args.end());
        return command;
    }

    // Types the answers up to `count`, each once the one before is in the
    // journal, so that none lands in a moment that drops keys. An answer is
    // in the journal before it is used: the program is then in the deed the
    // last answer started, or about to be.
    void typeUpTo(Tmux& tmux, const Answers& answers, std::size_t count) {
        ASSERT_TRUE(tmux.waitForText("Press any key when you are ready to continue...")) << tmux.screen();
        tmux.type(" ");
        ASSERT_TRUE(tmux.waitForText("Track where race is being run?")) << tmux.screen();
        for (std::size_t i = 0; i < count; ++i) {
            tmux.answer(answers[i]);
            ASSERT_TRUE(pollUntil([&] { return entriesOf(journal).size() >= i + 1; }, Tmux::defaultTimeout))
                << "answer " << i << " \"" << answers[i] << "\"\n"
                << tmux.screen();
        }
    }

    // Then kills the program at once, in that deed.
    void typeAndKill(Tmux& tmux, const Answers& answers, std::size_t count) {
        typeUpTo(tmux, answers, count);
        if (HasFatalFailure()) return;
        ASSERT_EQ(::kill(tmux.programPid(), SIGKILL), 0);
        ASSERT_TRUE(tmux.waitForExit());
        EXPECT_EQ(entriesOf(journal).back().answer, answers[count - 1]);
    }

    TempDir dir;
    const fs::path journal = dir.path() / "card.journal";
};

TEST_F(StoppedDeed, ASaveKilledWhileAnotherRunHoldsTheFileIsMadeOnceOnResuming) {
    const Answers answers = raceSaved("n");
    const std::string earlier = "another run's report\r\n";
    writeFile(dir.path() / "card.zel", earlier);
    {
        // Another run in the middle of its save: the file open and locked.
        const int other = ::open((dir.path() / "card.zel").c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        Tmux tmux(zeltran({"--journal", journal.string()}), dir.path());
        // Up to the file name: the save then waits for the file.
        typeAndKill(tmux, answers, answers.size() - 1);
        ::close(other);
    }
    EXPECT_EQ(readFile(dir.path() / "card.zel"), earlier);

    Tmux tmux(zeltran({"--resume", journal.string()}), dir.path());
    ASSERT_TRUE(tmux.waitForText("Do you want to handicap another race on this card (y/n)?")) << tmux.screen();
    tmux.answer("n");
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
    const CommandResult report = runCommand({ZELTRAN_BINARY, "--report", journal.string()});
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(readFile(dir.path() / "card.zel"), earlier + report.out);
    EXPECT_NE(readFile(journal).find("file-name: card\nsaved: y\nanother-race: n\n"), std::string::npos)
        << readFile(journal);
}

// Ctrl-C, SIGTERM or a hang-up while the save waits for another run's lock
// on the file ends the run there, as at a question: not after the wait, and
// with no fault of the file in the journal.
struct EndingSignal {
    const char* name;
    int signal;  // 0: Ctrl-C typed at the terminal
};

void PrintTo(const EndingSignal& ending, std::ostream* out) { *out << ending.name; }

class SaveWaitingForTheLock : public StoppedDeed, public testing::WithParamInterface<EndingSignal> {};

TEST_P(SaveWaitingForTheLock, EndsAtTheSignalWithNothingSavedAndNoFault) {
    const Answers answers = raceSaved("n");
    const std::string earlier = "another run's report\r\n";
    writeFile(dir.path() / "card.zel", earlier);
    const int other = ::open((dir.path() / "card.zel").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    {
        Tmux tmux(zeltran({"--journal", journal.string()}), dir.path());
        typeUpTo(tmux, answers, answers.size() - 1);
        ASSERT_EQ(entriesOf(journal).back().answer, "card");
        const auto sent = std::chrono::steady_clock::now();
        if (GetParam().signal == 0) {
            tmux.press("C-c");
        } else {
            ASSERT_EQ(::kill(tmux.programPid(), GetParam().signal), 0);
        }
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        // The wait for the lock is 5 seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(4));
        EXPECT_EQ(tmux.exitStatus(), 1);
    }
    ::close(other);
    EXPECT_EQ(readFile(dir.path() / "card.zel"), earlier);
    EXPECT_EQ(entriesOf(journal).back().answer, "card") << readFile(journal);
    EXPECT_EQ(readFile(journal).find("file-fault"), std::string::npos) << readFile(journal);
}

INSTANTIATE_TEST_SUITE_P(Signals, SaveWaitingForTheLock,
                         testing::Values(EndingSignal{"CtrlC", 0}, EndingSignal{"Terminate", SIGTERM},
                                         EndingSignal{"HangUp", SIGHUP}),
                         [](const testing::TestParamInfo<EndingSignal>& param) { return param.param.name; });

TEST_F(StoppedDeed, AHardCopyKilledDuringASlowPrintRequestIsOfferedAgainOnResuming) {
    const Answers answers = raceSaved("y");
    // Each print request waits for an answer that never comes, longer than
    // the kill can take to follow, however loaded the machine.
    const SilentPrintService service(dir.path() / "cups");
    std::vector<std::string> environment = service.arguments;
    environment.push_back(printWait(std::chrono::seconds(60)));
    const std::size_t hardCopy = answers.size() - 4;
    {
        Tmux tmux(zeltran({"--journal", journal.string()}, environment), dir.path());
        typeAndKill(tmux, answers, hardCopy + 1);
    }

    Tmux tmux(zeltran({"--resume", journal.string()}, environment), dir.path());
    const std::string question = "The hard copy may not have printed.  Print it again (y/n)? ";
    ASSERT_TRUE(tmux.waitForText(question)) << tmux.screen();
    tmux.answer("n");
    ASSERT_TRUE(tmux.waitForText("Do you want to save a file with these results (y/n)?")) << tmux.screen();
    for (std::size_t i = hardCopy + 1; i < answers.size(); ++i) {
        tmux.answer(answers[i]);
        ASSERT_TRUE(pollUntil([&] { return entriesOf(journal).size() >= i + 2; }, Tmux::defaultTimeout))
            << tmux.screen();
    }
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
    EXPECT_NE(readFile(journal).find("hard-copy: y\nprint-again: n\nsave-file: y\nfile-name: card\nsaved: y\n"),
              std::string::npos)
        << readFile(journal);
}

}  // namespace
}  // namespace zeltran::test
