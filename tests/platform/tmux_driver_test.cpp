// The tmux driver itself, where its own faults would slow or break every
// test of the real binary.
#include "tmux_driver.hpp"

#include <gtest/gtest.h>

#include "support/session.hpp"

namespace zeltran::test {
namespace {

// A pane whose program writes from its first moment, as the program and a
// shell's prompt do. Output that reached the server before the client had
// asked for none once held every answer back: the driver then fell back to
// tmux commands of their own after a silent 10 seconds, at one start in
// five under the program, and at most starts under a flood like this one.
TEST(TmuxDriver, ItsControlClientAnswersAPaneThatWritesFromItsFirstMoment) {
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        Tmux tmux({"yes"}, dir.path());
        ASSERT_TRUE(tmux.waitForText("y\ny\n"));
        EXPECT_TRUE(tmux.controlled());
    }
}

}  // namespace
}  // namespace zeltran::test
