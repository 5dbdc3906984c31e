#include "race/race_time.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

#include "numbers/faults.hpp"

namespace zeltran {
namespace {

Decimal d(const char* text) { return Decimal::parse(text); }

struct ToSecFifthsCase {
    float typed;
    const char* held;
};

void PrintTo(const ToSecFifthsCase& c, std::ostream* out) { *out << "typed " << c.typed; }

class ToSecFifthsTest : public testing::TestWithParam<ToSecFifthsCase> {};

// From the single as typed, so a binary hair never moves a boundary.
TEST_P(ToSecFifthsTest, TakesOffOneOrTwoMinutes) {
    EXPECT_EQ(toSecFifths(Decimal::ofSingle(GetParam().typed)).toString(), GetParam().held) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ToSecFifthsTest,
                         testing::Values(ToSecFifthsCase{0.0f, "0"}, ToSecFifthsCase{46.1f, "46.1"},
                                         ToSecFifthsCase{72.7f, "72.7"}, ToSecFifthsCase{99.9f, "99.9"},
                                         ToSecFifthsCase{100.0f, "60"}, ToSecFifthsCase{112.3f, "72.3"},
                                         ToSecFifthsCase{199.9f, "159.9"}, ToSecFifthsCase{200.0f, "120"},
                                         ToSecFifthsCase{201.0f, "121"}, ToSecFifthsCase{143.4f, "103.4"},
                                         ToSecFifthsCase{300.0f, "220"}, ToSecFifthsCase{-5.0f, "-5"}));

TEST(ToSecFifths, BoundariesAreMetExactly) {
    EXPECT_EQ(toSecFifths(d("99.999999")), d("99.999999"));
    EXPECT_EQ(toSecFifths(d("199.999999")), d("159.999999"));
}

struct SecondsCase {
    const char* secFifths;
    const char* seconds;
};

void PrintTo(const SecondsCase& c, std::ostream* out) { *out << c.secFifths; }

class SecFifthsToSecondsTest : public testing::TestWithParam<SecondsCase> {};

TEST_P(SecFifthsToSecondsTest, CountsTheDigitAsFifths) {
    EXPECT_EQ(secFifthsToSeconds(d(GetParam().secFifths)).toString(), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Times, SecFifthsToSecondsTest,
                         testing::Values(SecondsCase{"72.3", "72.6"}, SecondsCase{"46.1", "46.2"},
                                         SecondsCase{"64.4", "64.8"},
                                         SecondsCase{"72.7", "73.4"},  // the digit is not checked
                                         SecondsCase{"0", "0"}, SecondsCase{"60", "60"}, SecondsCase{"72.25", "72.5"},
                                         SecondsCase{"-0.2", "0.6"} /* w is -1 */, SecondsCase{"32767.4", "32767.8"}));

TEST(SecFifthsToSeconds, FaultsWhenTheWholeSecondsLeaveSixteenBits) {
    EXPECT_THROW(secFifthsToSeconds(d("32768")), ArithmeticFault);
    EXPECT_THROW(secFifthsToSeconds(d("-32768.1")), ArithmeticFault);
    EXPECT_THROW(secFifthsToSeconds(Decimal::ofSingle(1e30f)), ArithmeticFault);
    EXPECT_EQ(secFifthsToSeconds(d("-32768")), d("-32768"));
}

TEST(SecondsToSecFifths, UndoesTheConversion) {
    EXPECT_EQ(secondsToSecFifths(d("72.6")), d("72.3"));
    EXPECT_EQ(secondsToSecFifths(d("73.4")), d("73.2"));
    EXPECT_EQ(secondsToSecFifths(d("70.8")), d("70.4"));
    EXPECT_EQ(secondsToSecFifths(d("-0.4")), d("-0.7"));  // w is -1
    for (const char* s : {"0", "46.1", "57.2", "62.4", "103.4", "159.4"})
        EXPECT_EQ(secondsToSecFifths(secFifthsToSeconds(d(s))), d(s)) << s;
}

struct FifthsCase {
    const char* secFifths;
    std::optional<int> fifths;
};

void PrintTo(const FifthsCase& c, std::ostream* out) { *out << c.secFifths; }

class WholeFifthsTest : public testing::TestWithParam<FifthsCase> {};

TEST_P(WholeFifthsTest, CountsFifthsWhenWhole) {
    EXPECT_EQ(wholeFifths(d(GetParam().secFifths)), GetParam().fifths) << GetParam().secFifths;
}

INSTANTIATE_TEST_SUITE_P(Times, WholeFifthsTest,
                         testing::Values(FifthsCase{"60.2", 302}, FifthsCase{"57.2", 287}, FifthsCase{"0", 0},
                                         FifthsCase{"60", 300}, FifthsCase{"60.7", 307},  // the same fifths as 61.2
                                         FifthsCase{"61.2", 307}, FifthsCase{"-0.2", 3}, FifthsCase{"-1", -5},
                                         FifthsCase{"60.25", std::nullopt}, FifthsCase{"60.000001", std::nullopt},
                                         FifthsCase{"32767.4", 32767 * 5 + 4}, FifthsCase{"32768", std::nullopt},
                                         FifthsCase{"1e24", std::nullopt}));

TEST(WholeFifths, AgreesWithTheSecondsConversion) {
    for (const char* s : {"46.1", "64.3", "72.7", "103.4", "0.9"})
        EXPECT_EQ(Decimal::fromInt(*wholeFifths(d(s))), secFifthsToSeconds(d(s)) * 5) << s;
}

}  // namespace
}  // namespace zeltran
