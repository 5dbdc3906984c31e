// The ends a dialogue on the terminal can come to, and the refusal when
// standard input is no terminal.
#include "terminal_run/real_terminal.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal_errors.hpp"
#include "platform/terminal_session.hpp"
#include "race/card_library.hpp"

namespace zeltran {
namespace {

TEST(DialogueEnd, EachWayOutOfTheDialogueAsTheRunnersSayIt) {
    struct Case {
        std::function<int()> dialogue;
        int status;
        bool terminalLost;
        std::string error;
    };
    const std::vector<Case> cases = {
        {[] { return 0; }, 0, false, ""},
        {[] { return 1; }, 1, false, ""},
        {[]() -> int { throw TerminalLost{}; }, 7, true, ""},
        {[]() -> int { throw Interrupted{2}; }, 7, false, ""},
        {[]() -> int { throw LibraryFault("/tmp/cards.db: disk I/O error"); }, 7, false,
         "/tmp/cards.db: disk I/O error"},
        {[]() -> int { throw std::runtime_error("out of memory"); }, 7, false, "out of memory"},
    };
    for (const Case& c : cases) {
        const DialogueEnd end = endOfDialogue(c.dialogue, 7);
        EXPECT_EQ(end.status, c.status) << c.error;
        EXPECT_EQ(end.terminalLost, c.terminalLost) << c.error;
        EXPECT_EQ(end.error, c.error);
    }
}

TEST(RealTerminal, StandardInputThatIsNoTerminalIsRefusedWithItsMessage) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_FALSE(refuseUnlessTerminal(fds[0], err));
    std::rewind(err);
    char text[200] = {};
    const std::size_t got = std::fread(text, 1, sizeof text - 1, err);
    EXPECT_EQ(std::string(text, got), "zeltran: standard input is not a terminal; run it in a terminal window.\n");
    std::fclose(err);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace zeltran
