#include "numbers/answer.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

namespace zeltran {
namespace {

struct ItemCase {
    std::string line;
    std::optional<std::string> item;  // nothing: the line is bad
};

void PrintTo(const ItemCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class AnswerItemTest : public testing::TestWithParam<ItemCase> {};

TEST_P(AnswerItemTest, TakesTheOneItem) {
    EXPECT_EQ(answerItem(GetParam().line), GetParam().item) << '[' << GetParam().line << ']';
}

INSTANTIATE_TEST_SUITE_P(Lines, AnswerItemTest,
                         testing::Values(ItemCase{"", ""}, ItemCase{"   ", ""}, ItemCase{"abc", "abc"},
                                         ItemCase{"  abc  ", "abc"}, ItemCase{"\t abc \t", "abc"},
                                         ItemCase{"two words", "two words"}, ItemCase{"Smith, Jr", std::nullopt},
                                         ItemCase{"abc,", std::nullopt}, ItemCase{",", std::nullopt},
                                         ItemCase{"\"Smith, Jr\"", "Smith, Jr"},
                                         ItemCase{"  \"  padded  \"  ", "  padded  "}, ItemCase{"\"\"", ""},
                                         ItemCase{"\"open, to the end ", "open, to the end "},
                                         ItemCase{"\"abc\"def", std::nullopt}, ItemCase{"\"abc\" ,", std::nullopt},
                                         ItemCase{"\"a\"\"b\"", std::nullopt}, ItemCase{"ab\"c", "ab\"c"}));

struct IntegerCase {
    std::string item;
    NumberStatus status;
    std::int16_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* out) { *out << '"' << c.item << '"'; }

class IntegerAnswerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerAnswerTest, ReadsOneNumber) {
    const IntegerAnswer answer = integerAnswer(GetParam().item);
    EXPECT_EQ(answer.status, GetParam().status) << GetParam().item;
    if (GetParam().status == NumberStatus::ok) {
        EXPECT_EQ(answer.value, GetParam().value) << GetParam().item;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, IntegerAnswerTest,
    testing::Values(IntegerCase{"", NumberStatus::ok, 0}, IntegerCase{"0", NumberStatus::ok, 0},
                    IntegerCase{"125", NumberStatus::ok, 125}, IntegerCase{"+7", NumberStatus::ok, 7},
                    IntegerCase{"-12", NumberStatus::ok, -12}, IntegerCase{"007", NumberStatus::ok, 7},
                    // halves to even, on the typed digits
                    IntegerCase{"2.5", NumberStatus::ok, 2}, IntegerCase{"3.5", NumberStatus::ok, 4},
                    IntegerCase{"-2.5", NumberStatus::ok, -2}, IntegerCase{"-3.5", NumberStatus::ok, -4},
                    IntegerCase{"0.5", NumberStatus::ok, 0}, IntegerCase{"1.5", NumberStatus::ok, 2},
                    IntegerCase{"2.5000001", NumberStatus::ok, 3},
                    IntegerCase{"2.50000000000000000000000000001", NumberStatus::ok, 3},
                    IntegerCase{"2.49999999999999999999999999999", NumberStatus::ok, 2},
                    IntegerCase{"2.4", NumberStatus::ok, 2}, IntegerCase{"2.6", NumberStatus::ok, 3},
                    IntegerCase{"0.04", NumberStatus::ok, 0}, IntegerCase{"1e-30", NumberStatus::ok, 0},
                    IntegerCase{".5", NumberStatus::ok, 0}, IntegerCase{".6", NumberStatus::ok, 1},
                    IntegerCase{"5.", NumberStatus::ok, 5}, IntegerCase{"-.5", NumberStatus::ok, 0},
                    IntegerCase{"1.2E2", NumberStatus::ok, 120}, IntegerCase{"1e+2", NumberStatus::ok, 100},
                    IntegerCase{"125e-1", NumberStatus::ok, 12}, IntegerCase{"135e-1", NumberStatus::ok, 14},
                    IntegerCase{"0.0000000000000000000000000000001e31", NumberStatus::ok, 1},
                    // range
                    IntegerCase{"32767", NumberStatus::ok, 32767}, IntegerCase{"-32768", NumberStatus::ok, -32768},
                    IntegerCase{"32767.4", NumberStatus::ok, 32767}, IntegerCase{"32767.5", NumberStatus::overflow, 0},
                    IntegerCase{"-32768.5", NumberStatus::ok, -32768},
                    IntegerCase{"-32768.6", NumberStatus::overflow, 0}, IntegerCase{"32768", NumberStatus::overflow, 0},
                    IntegerCase{"40000", NumberStatus::overflow, 0}, IntegerCase{"100000", NumberStatus::overflow, 0},
                    IntegerCase{"1e5", NumberStatus::overflow, 0},
                    IntegerCase{"1e99999999999999999999", NumberStatus::overflow, 0},
                    IntegerCase{"0000000000000000000000012", NumberStatus::ok, 12},
                    // not one number
                    IntegerCase{"12abc", NumberStatus::bad, 0}, IntegerCase{"abc", NumberStatus::bad, 0},
                    IntegerCase{"12 34", NumberStatus::bad, 0}, IntegerCase{" 12", NumberStatus::bad, 0},
                    IntegerCase{".", NumberStatus::bad, 0}, IntegerCase{"+", NumberStatus::bad, 0},
                    IntegerCase{"-", NumberStatus::bad, 0}, IntegerCase{"1e", NumberStatus::bad, 0},
                    IntegerCase{"1e+", NumberStatus::bad, 0}, IntegerCase{"1.2.3", NumberStatus::bad, 0},
                    IntegerCase{"--1", NumberStatus::bad, 0}, IntegerCase{"0x10", NumberStatus::bad, 0},
                    IntegerCase{"1d2", NumberStatus::bad, 0}));

struct RealCase {
    std::string item;
    NumberStatus status;
    float value;
};

void PrintTo(const RealCase& c, std::ostream* out) { *out << '"' << c.item << '"'; }

class RealAnswerTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealAnswerTest, ReadsOneSingle) {
    const RealAnswer answer = realAnswer(GetParam().item);
    EXPECT_EQ(answer.status, GetParam().status) << GetParam().item;
    // Exact: the answer is the correctly rounded single.
    if (GetParam().status == NumberStatus::ok) {
        EXPECT_EQ(answer.value, GetParam().value) << GetParam().item;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, RealAnswerTest,
    testing::Values(RealCase{"", NumberStatus::ok, 0.0f}, RealCase{"2.3", NumberStatus::ok, 2.3f},
                    RealCase{"-1.2", NumberStatus::ok, -1.2f}, RealCase{"+72.3", NumberStatus::ok, 72.3f},
                    RealCase{"199.9", NumberStatus::ok, 199.9f}, RealCase{".5", NumberStatus::ok, 0.5f},
                    RealCase{"5.", NumberStatus::ok, 5.0f}, RealCase{"-.5", NumberStatus::ok, -0.5f},
                    RealCase{"1.5e3", NumberStatus::ok, 1500.0f}, RealCase{"25E-2", NumberStatus::ok, 0.25f},
                    RealCase{"0.1000000000000000000000000000000000000001", NumberStatus::ok, 0.1f},
                    RealCase{"3.4028235e38", NumberStatus::ok, FLT_MAX},
                    RealCase{"-3.4028235e38", NumberStatus::ok, -FLT_MAX}, RealCase{"1e-40", NumberStatus::ok, 1e-40f},
                    RealCase{"1e-50", NumberStatus::ok, 0.0f}, RealCase{"-1e-99999999999999", NumberStatus::ok, 0.0f},
                    RealCase{"3.5e38", NumberStatus::overflow, 0.0f}, RealCase{"1e39", NumberStatus::overflow, 0.0f},
                    RealCase{"-1e39", NumberStatus::overflow, 0.0f},
                    RealCase{"1e99999999999999999999", NumberStatus::overflow, 0.0f},
                    RealCase{"12abc", NumberStatus::bad, 0.0f}, RealCase{"1 2", NumberStatus::bad, 0.0f},
                    RealCase{".", NumberStatus::bad, 0.0f}, RealCase{"1e", NumberStatus::bad, 0.0f},
                    RealCase{"inf", NumberStatus::bad, 0.0f}, RealCase{"nan", NumberStatus::bad, 0.0f}));

TEST(RealAnswer, ZeroIsPositive) {
    // A negative zero would print with a sign in a "+" field.
    EXPECT_FALSE(std::signbit(realAnswer("-0").value));
    EXPECT_FALSE(std::signbit(realAnswer("-1e-60").value));
}

}  // namespace
}  // namespace zeltran
