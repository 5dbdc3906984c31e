// The terminal going away under the running program: its tmux pane is
// killed, so the far end of the pseudo-terminal closes. The run must end at
// once with status 1 and must not spin on a dead terminal, both when the
// hang-up signal reaches the program and when only the terminal tells.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

struct HangUp {
    const char* name;
    // Whether SIGHUP reaches the program: the shell that leads the pane's
    // session dies of the hang-up, and the kernel passes it on to the
    // program's process group. Otherwise the program runs in a session of
    // its own, with the terminal open but not as its controlling terminal,
    // and only finds it hung up.
    bool signalled;
    // Where the program is when the pane goes: waiting in the middle of an
    // answer, or in the timed pause that shows the title box.
    bool inAnswer;
};

void PrintTo(const HangUp& hangUp, std::ostream* out) { *out << hangUp.name; }

// Runs its arguments as a command, writing the command's pid and, once it
// has ended, its exit status. It ignores the hang-up itself so that it
// lives to write the status.
constexpr const char* recorder =
    "trap '' HUP\n"
    "sh -c 'echo $$ >pid; exec \"$@\"' sh \"$@\"\n"
    "echo $? >status\n";

// CPU time the program may use between the hang-up and its end: a
// program that spins on a dead terminal uses all of it within a second.
constexpr long long spareTicks = 10;
constexpr std::chrono::seconds endWithin{5};

bool waitUntil(const std::function<bool()>& done) { return pollUntil(done, endWithin, std::chrono::milliseconds(20)); }

class ClosedTerminal : public testing::TestWithParam<HangUp> {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    }

    TempDir dir;
};

TEST_P(ClosedTerminal, EndsTheRunAtOnceWithStatusOne) {
    writeFile(dir.path() / "recorder.sh", recorder);
    // The title's pause at its real length, so the hang-up comes in it.
    const std::string speed = GetParam().inAnswer ? "" : realPauses + " ";
    const std::string program = "env --default-signal=HUP " + speed + "LC_ALL=C.UTF-8 " + ZELTRAN_BINARY;
    // The recorder runs under a shell that dies of the hang-up, so the
    // kernel signals the process group, whichever shell leads the session;
    // "; true" keeps that shell from handing its place to the recorder.
    // setsid gives the program a session of its own.
    Tmux tmux(GetParam().signalled ? std::vector<std::string>{"sh", "-c", "sh ./recorder.sh " + program + "; true"}
                                   : std::vector<std::string>{"sh", "-c", "sh ./recorder.sh setsid " + program},
              dir.path());
    if (GetParam().inAnswer) {
        ASSERT_TRUE(tmux.waitForText("Press any key when you are ready to continue...")) << tmux.screen();
        tmux.type(" ");
        ASSERT_TRUE(tmux.waitForText("Track where race is being run? ")) << tmux.screen();
        tmux.type("SARA");
        ASSERT_TRUE(tmux.waitForText("Track where race is being run? SARA")) << tmux.screen();
    } else {
        ASSERT_TRUE(tmux.waitForText("Thoroughbred Handicapping")) << tmux.screen();
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "pid"));
    const pid_t pid = std::stoi(readFile(dir.path() / "pid"));
    const std::optional<ProcessUsage> before = processUsage(pid);
    ASSERT_TRUE(before);

    tmux.killPane();
    std::optional<ProcessUsage> last = before;
    const bool gone = waitUntil([&] {
        if (processGone(pid)) return true;
        if (const std::optional<ProcessUsage> now = processUsage(pid)) last = now;
        return false;
    });
    // A zombie not yet reaped still shows its total.
    if (const std::optional<ProcessUsage> atEnd = processUsage(pid)) last = atEnd;
    EXPECT_LE(last->cpuTicks - before->cpuTicks, spareTicks);
    if (!gone) {
        ::kill(pid, SIGKILL);
        FAIL() << "still running after the hang-up";
    }
    // The shell creates the file before it writes the line.
    const std::filesystem::path status = dir.path() / "status";
    waitUntil([&] { return std::filesystem::exists(status) && readFile(status).find('\n') != std::string::npos; });
    EXPECT_EQ(readFile(status), "1\n");
}

INSTANTIATE_TEST_SUITE_P(HangUps, ClosedTerminal,
                         testing::Values(HangUp{"SignalMidAnswer", true, true},
                                         HangUp{"TerminalOnlyMidAnswer", false, true},
                                         HangUp{"TerminalOnlyInAPause", false, false}),
                         [](const testing::TestParamInfo<HangUp>& tested) { return tested.param.name; });

}  // namespace
}  // namespace zeltran::test
