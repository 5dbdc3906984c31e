#include "explain/explain_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace zeltran {
namespace {

struct WrapCase {
    const char* name;
    std::string text;
    std::size_t indent;
    Lines lines;
};
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class AddFittedTest : public testing::TestWithParam<WrapCase> {};

TEST_P(AddFittedTest, BreaksOnlyWhatDoesNotFit) {
    Lines lines;
    addFitted(lines, GetParam().text, GetParam().indent);
    EXPECT_EQ(lines, GetParam().lines);
}

const std::string longWord(100, 'W');

INSTANTIATE_TEST_SUITE_P(
    Cases, AddFittedTest,
    testing::Values(
        // A name that fits stays as typed, its blanks too.
        WrapCase{"FitsAsItStands", "Horse 1: DAN  \"DASH\" - X", 0, {"Horse 1: DAN  \"DASH\" - X"}},
        WrapCase{"FillsTheWidthExactly", "Track: " + std::string(71, 'T'), 0, {"Track: " + std::string(71, 'T')}},
        WrapCase{"OneColumnTooManyIsBroken",
                 "Track: " + std::string(66, 'T') + " ABCDE",
                 0,
                 {"Track: " + std::string(66, 'T'), "  ABCDE"}},
        WrapCase{
            "BrokenAtBlanksWithTheNextLinesIndented",
            "Horse 12: A VERY LONG HORSE NAME THAT GOES ON AND ON WELL BEYOND ANY SCREEN WIDTH AT ALL REALLY",
            0,
            {"Horse 12: A VERY LONG HORSE NAME THAT GOES ON AND ON WELL BEYOND ANY SCREEN", "  WIDTH AT ALL REALLY"}},
        WrapCase{"AWordLongerThanALineIsCut",
                 "Horse 1: " + longWord,
                 0,
                 {"Horse 1: " + longWord.substr(0, 69), "  " + longWord.substr(69)}},
        WrapCase{"ALongWordIsCutFromWhereItStarts",
                 "Track: BIG " + longWord + " END",
                 0,
                 {"Track: BIG " + longWord.substr(0, 67), "  " + longWord.substr(67) + " END"}},
        // Operators keep their neighbours on their line as long as a line holds
        // them.
        WrapCase{"ANameOfOperatorsIsBrokenAtItsBlanks",
                 "Horse 1: " + std::string(30, 'Z') +
                     " - x = + - x = + - x = + "
                     "- x = + - x = + - x = + - x = +",
                 0,
                 {"Horse 1:", "  " + std::string(30, 'Z') + " - x = + - x = + - x = + - x = + - x = + - x =",
                  "  + - x = +"}},
        WrapCase{
            "CutAtTheIndent", "  " + longWord, 4, {"    " + longWord.substr(0, 74), "      " + longWord.substr(74)}}));

// Whatever is typed, no line passes the width, and nothing but blanks is
// lost.
TEST(AddFitted, KeepsEveryCharacterWithinTheWidth) {
    const auto nonBlank = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    for (std::size_t size = 60; size <= 255; size += 13) {
        for (const std::string pattern : {"X", "AB CD ", "- x = ", "     W", "LONGERWORDSTHANMOST "}) {
            std::string name;
            while (name.size() < size) name += pattern;
            name.resize(size);
            Lines lines;
            addFitted(lines, "Horse 15: " + name, 0);
            std::string joined;
            for (const std::string& line : lines) {
                EXPECT_LE(line.size(), explainWidth) << line;
                joined += line;
            }
            EXPECT_EQ(nonBlank(joined), nonBlank("Horse15:" + name)) << name;
        }
    }
}

// An exact value cut after four decimals reads as the other quotients: whole
// when its decimals end there, else cut after two with "..."; the sign
// stays on a value that is cut to nothing.
TEST(Quotient, AValueCutAfterFourDecimals) {
    const struct {
        FourDecimals value;
        const char* text;
    } cases[] = {
        {{false, "36", 0, true}, "36"},
        {{false, "62", 5000, true}, "62.5"},
        {{true, "2250", 0, true}, "-2250"},
        {{false, "0", 25, true}, "0.0025"},
        {{false, "48", 3870, false}, "48.38..."},
        {{false, "34", 0, false}, "34.00..."},
        {{false, "25", 9999, false}, "25.99..."},
        {{true, "0", 12, false}, "-0.00..."},
        {{true, "3", 1400, false}, "-3.14..."},
        // 9 x 10^11 and more take the cut form even when exact.
        {{false, "899999999999", 9999, true}, "899999999999.9999"},
        {{false, "900000000000", 0, true}, "900000000000.00..."},
        {{false, "12345678901234567890", 0, true}, "12345678901234567890.00..."},
    };
    for (const auto& c : cases) EXPECT_EQ(quotient(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace zeltran
