#include "console/printable.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zeltran {
namespace {

struct Case {
    std::string text;
    std::string shown;
};

// Names from outside reach the terminal in messages: nothing in them may
// move the cursor, clear the screen, set the window title or be taken for
// an escape the name did not hold.
TEST(Printable, BytesThatCannotBeTypedAreShownAsEscapes) {
    const Case cases[] = {
        {"card.journal", "card.journal"},
        {"/tmp/Saratoga 1994/card (2).zel", "/tmp/Saratoga 1994/card (2).zel"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"\x1b]0;owned\a", "\\x1b]0;owned\\x07"},
        {"tab\tnew\nline\r", "tab\\x09new\\x0aline\\x0d"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        // C1 controls alone (\233: CSI in one byte) and in UTF-8, and every
        // other byte past ASCII.
        {"\2332J", "\\x9b2J"},
        {"\xc2\x9b", "\\xc2\\x9b"},
        {"R\xc3\xa9sultats", "R\\xc3\\xa9sultats"},
        // A backslash typed stays apart from an escape.
        {"a\\x1b", "a\\\\x1b"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
}

// The file's name is the outside text of a message; what is said of it is
// the program's own and goes as it is.
TEST(ProblemLine, NamesTheFileShownPrintable) {
    EXPECT_EQ(problemLine("no place for the card library"), "zeltran: no place for the card library\n");
    EXPECT_EQ(problemLine("a\x1b[2J.journal", "line 3: \"SA\" is no date"),
              "zeltran: a\\x1b[2J.journal: line 3: \"SA\" is no date\n");
}

}  // namespace
}  // namespace zeltran
