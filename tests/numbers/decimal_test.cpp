#include "numbers/decimal.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "numbers/faults.hpp"

namespace zeltran {
namespace {

constexpr Decimal::Units unit = 1;                         // 10^-12
const std::string bigLimit = "1000000000000000000000000";  // 10^24

// Whether the value times 10^digits is a whole number, read from its units.
bool isMultipleOfTenPower(Decimal value, int digits) {
    Decimal::Units step = Decimal::one;
    for (int i = 0; i < digits; ++i) step /= 10;
    return step != 0 && value.units() % step == 0;
}

TEST(DecimalOfSingle, TakesTheShortestDecimalThatReadsBack) {
    EXPECT_EQ(Decimal::ofSingle(2.3f).units(), 23 * Decimal::one / 10);
    EXPECT_EQ(Decimal::ofSingle(2.3f), Decimal::parse("2.3"));
    EXPECT_EQ(Decimal::ofSingle(1.3f), Decimal::parse("1.3"));
    EXPECT_EQ(Decimal::ofSingle(2.3f) - Decimal::ofSingle(1.3f), Decimal::fromInt(1));
    EXPECT_EQ(Decimal::ofSingle(199.9f).toString(), "199.9");
    EXPECT_EQ(Decimal::ofSingle(8.18182f).toString(), "8.18182");
    EXPECT_EQ(Decimal::ofSingle(0.1f).toString(), "0.1");
    EXPECT_EQ(Decimal::ofSingle(-46.25f).toString(), "-46.25");
    EXPECT_EQ(Decimal::ofSingle(16777216.0f).toString(), "16777216");
}

TEST(DecimalOfSingle, NegativeZeroIsZero) {
    const Decimal z = Decimal::ofSingle(-0.0f);
    EXPECT_EQ(z, Decimal());
    EXPECT_EQ(z.toString(), "0");
    EXPECT_FALSE(std::signbit(z.toSingle()));
}

TEST(DecimalOfSingle, HugeValuesAreHeldAtTheLimitWithTheirSign) {
    EXPECT_EQ(Decimal::ofSingle(1e30f).toString(), bigLimit);
    EXPECT_EQ(Decimal::ofSingle(-1e30f).toString(), "-" + bigLimit);
    EXPECT_EQ(Decimal::ofSingle(FLT_MAX).toString(), bigLimit);
    EXPECT_EQ(Decimal::ofSingle(std::numeric_limits<float>::infinity()).toString(), bigLimit);
    EXPECT_EQ(Decimal::ofSingle(-std::numeric_limits<float>::infinity()).toString(), "-" + bigLimit);
    EXPECT_EQ(Decimal::ofSingle(1e24f), Decimal::ofSingle(1e30f));  // 1e24f is a little above 10^24
    EXPECT_EQ(Decimal::ofSingle(std::numeric_limits<float>::quiet_NaN()), Decimal());
}

TEST(DecimalOfSingle, TinyValuesRoundHalfToEvenInTheLastUnit) {
    EXPECT_EQ(Decimal::ofSingle(1e-13f).units(), 0);
    EXPECT_EQ(Decimal::ofSingle(5e-13f).units(), 0);
    EXPECT_EQ(Decimal::ofSingle(1.5e-12f).units(), 2 * unit);
    EXPECT_EQ(Decimal::ofSingle(2.5e-12f).units(), 2 * unit);
    EXPECT_EQ(Decimal::ofSingle(-2.5e-12f).units(), -2 * unit);
    EXPECT_EQ(Decimal::ofSingle(FLT_TRUE_MIN).units(), 0);
}

TEST(DecimalToSingle, RoundTripsTheTypedSingle) {
    for (float f : {2.3f, 72.3f, 70.3f, 0.1f, -12.75f, 8.18182f, 199.9f, 1e-6f, 123456.7f})
        EXPECT_EQ(Decimal::ofSingle(f).toSingle(), f) << f;
    EXPECT_EQ(Decimal::parse("70.3").toSingle(), 70.3f);
}

struct ParseCase {
    const char* text;
    const char* value;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.text; }

class DecimalParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParseTest, ReadsTheLiteral) { EXPECT_EQ(Decimal::parse(GetParam().text).toString(), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(
    Literals, DecimalParseTest,
    testing::Values(ParseCase{"0", "0"}, ParseCase{"-0.0", "0"}, ParseCase{"+7", "7"}, ParseCase{"-12.75", "-12.75"},
                    ParseCase{".5", "0.5"}, ParseCase{"5.", "5"}, ParseCase{"007.500", "7.5"}, ParseCase{"1e3", "1000"},
                    ParseCase{"1E+3", "1000"}, ParseCase{"1.5e-1", "0.15"}, ParseCase{"-2.5e2", "-250"},
                    ParseCase{"0.000000000001", "0.000000000001"},
                    // Past the twelfth decimal: half to even.
                    ParseCase{"0.0000000000005", "0"}, ParseCase{"0.0000000000015", "0.000000000002"},
                    ParseCase{"0.0000000000025", "0.000000000002"}, ParseCase{"0.00000000000251", "0.000000000003"},
                    ParseCase{"-0.0000000000015", "-0.000000000002"}, ParseCase{"1e-40", "0"},
                    ParseCase{"1e25", "1000000000000000000000000"}, ParseCase{"-1e999", "-1000000000000000000000000"},
                    ParseCase{"123456789012345678901234567890123", "1000000000000000000000000"}));

TEST(DecimalParse, RefusesWhatIsNoLiteral) {
    for (const char* bad :
         {"", "-", "+", ".", "abc", "1e", "1e+", "1e+-3", "1.2.3", "12abc", " 1", "1 ", "1e3x", "1e99999999999"})
        EXPECT_THROW(Decimal::parse(bad), NotADecimal) << '[' << bad << ']';
}

TEST(DecimalArithmetic, AddsAndScalesExactly) {
    EXPECT_EQ(Decimal::parse("0.1") + Decimal::parse("0.2"), Decimal::parse("0.3"));
    EXPECT_EQ(Decimal::parse("0.2") * 3, Decimal::parse("0.6"));
    EXPECT_EQ(-3 * Decimal::parse("0.2"), Decimal::parse("-0.6"));
    EXPECT_EQ(Decimal::fromTenPower(1, 2), Decimal::parse("0.01"));
    EXPECT_EQ(Decimal::fromTenPower(-45, 2), Decimal::parse("-0.45"));
    EXPECT_EQ(Decimal::fromTenPower(7, 13), Decimal());
    EXPECT_LT(Decimal::parse("-0.01"), Decimal());
    EXPECT_GT(Decimal::parse("47.4"), Decimal::parse("47.39999"));
}

TEST(DecimalArithmetic, ProductsBeyondTheLimitAreHeldAtIt) {
    const Decimal big = Decimal::parse("1e24");
    EXPECT_EQ(big * 1000, big);
    EXPECT_EQ(big * std::numeric_limits<long long>::max(), big);
    EXPECT_EQ(big * -1000, -big);
    EXPECT_EQ(-big * std::numeric_limits<long long>::min(), big);
    EXPECT_EQ(big + big, big);
    EXPECT_EQ(-big - big, -big);
}

TEST(DecimalHalf, RoundsTheLastUnitHalfToEven) {
    EXPECT_EQ(Decimal::parse("5").half(), Decimal::parse("2.5"));
    EXPECT_EQ(Decimal::parse("0.3").half(), Decimal::parse("0.15"));
    EXPECT_EQ(Decimal::fromUnits(1).half().units(), 0);
    EXPECT_EQ(Decimal::fromUnits(3).half().units(), 2);
    EXPECT_EQ(Decimal::fromUnits(5).half().units(), 2);
    EXPECT_EQ(Decimal::fromUnits(-3).half().units(), -2);
    EXPECT_EQ(Decimal::fromUnits(-1).half().units(), 0);
}

TEST(DecimalFloor, GoesDownForNegatives) {
    struct Case {
        const char* value;
        long long floor;
    };
    for (const Case c : {Case{"2.9", 2}, Case{"2", 2}, Case{"0", 0}, Case{"0.000000000001", 0}, Case{"-0.2", -1},
                         Case{"-1", -1}, Case{"-1.5", -2}, Case{"-0.000000000001", -1}}) {
        const Decimal d = Decimal::parse(c.value);
        EXPECT_EQ(d.floorWhole(), c.floor) << c.value;
        EXPECT_EQ(d.floorToInt16(), c.floor) << c.value;
        EXPECT_EQ(d.floor(), Decimal::fromInt(c.floor)) << c.value;
    }
    EXPECT_EQ(Decimal::parse("1e24").floorWhole(), std::numeric_limits<long long>::max());
    EXPECT_EQ(Decimal::parse("-1e24").floorWhole(), std::numeric_limits<long long>::min());
    EXPECT_EQ(Decimal::parse("-1e24").floor().toString(), "-" + bigLimit);
}

TEST(DecimalFloor, FaultsOutsideSixteenBits) {
    EXPECT_EQ(Decimal::parse("32767.9").floorToInt16(), 32767);
    EXPECT_EQ(Decimal::parse("-32768").floorToInt16(), -32768);
    EXPECT_THROW(Decimal::parse("32768").floorToInt16(), ArithmeticFault);
    EXPECT_EQ(Decimal::parse("-32767.1").floorToInt16(), -32768);
    EXPECT_THROW(Decimal::parse("-32768.1").floorToInt16(), ArithmeticFault);
}

TEST(DecimalRoundToInt16, HalvesGoToEven) {
    struct Case {
        const char* value;
        int rounded;
    };
    for (const Case c : {Case{"0.5", 0}, Case{"1.5", 2}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"2.51", 3},
                         Case{"2.49", 2}, Case{"-0.5", 0}, Case{"-1.5", -2}, Case{"-2.5", -2}, Case{"-2.51", -3},
                         Case{"1.26", 1}, Case{"32767.49", 32767}, Case{"-32768.5", -32768}})
        EXPECT_EQ(Decimal::parse(c.value).roundToInt16(), c.rounded) << c.value;
}

TEST(DecimalRoundToInt16, FaultsOutsideSixteenBits) {
    EXPECT_THROW(Decimal::parse("32767.5").roundToInt16(), ArithmeticFault);
    EXPECT_THROW(Decimal::parse("-32768.51").roundToInt16(), ArithmeticFault);
    EXPECT_THROW(Decimal::ofSingle(1e30f).roundToInt16(), ArithmeticFault);
}

TEST(DecimalPredicates, WholeAndTenPowers) {
    EXPECT_TRUE(Decimal::parse("-3").isWhole());
    EXPECT_FALSE(Decimal::parse("3.2").isWhole());
    EXPECT_TRUE(isMultipleOfTenPower(Decimal::parse("3.2"), 1));
    EXPECT_FALSE(isMultipleOfTenPower(Decimal::parse("3.25"), 1));
    EXPECT_TRUE(isMultipleOfTenPower(Decimal::parse("3.25"), 2));
    EXPECT_FALSE(isMultipleOfTenPower(Decimal::parse("3.25"), 13));
}

TEST(DecimalToString, PlainTextWithoutTrailingZeros) {
    EXPECT_EQ(Decimal().toString(), "0");
    EXPECT_EQ(Decimal::parse("72.30").toString(), "72.3");
    EXPECT_EQ(Decimal::parse("-0.25").toString(), "-0.25");
    EXPECT_EQ(Decimal::fromInt(8).toString(), "8");
    EXPECT_EQ(Decimal::fromUnits(-1).toString(), "-0.000000000001");
}

}  // namespace
}  // namespace zeltran
