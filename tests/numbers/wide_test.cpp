#include "numbers/wide.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace zeltran {
namespace {

// The value in decimal, with its sign.
std::string text(const Wide& value) { return value.isNegative() ? "-" + digitsOf(-value) : digitsOf(value); }

Wide power(long long base, int exponent) {
    Wide w = Wide::of(1);
    for (int i = 0; i < exponent; ++i) w = w * base;
    return w;
}

Wide twoTo(int exponent) { return Wide::of(1).shiftedLeft(exponent); }

struct WideCase {
    const char* what;
    std::function<Wide()> value;
    const char* decimal;
};

// The expected values worked in Python's integers.
TEST(Wide, ArithmeticAcrossTheLimbs) {
    const std::vector<WideCase> cases = {
        {"of a negative", [] { return Wide::of(-1); }, "-1"},
        {"of the least long long", [] { return Wide::of(LLONG_MIN); }, "-9223372036854775808"},
        {"a carry into the second limb", [] { return (twoTo(64) - Wide::of(1)) + Wide::of(1); },
         "18446744073709551616"},
        {"a shift across a limb", [] { return Wide::of(3).shiftedLeft(126); },
         "255211775190703847597530955573826158592"},
        {"the largest value, wrapped", [] { return twoTo(383) - Wide::of(1); },
         "197010030981972396061395200500718069025398696352327233339741"
         "46702122860885748605305707133127442457820403313995153407"},
        {"products carried through every limb", [] { return power(3, 200); },
         "26561398887587476933878132203577962682923345265339"
         "4495974574961739092490901302182994384699044001"},
        {"ten to the thirtieth", [] { return power(10, 30); }, "1000000000000000000000000000000"},
        {"a negative factor", [] { return twoTo(100) * -5; }, "-6338253001141147007483516026880"},
        {"two negatives", [] { return Wide::of(-7) * -3; }, "21"},
        {"a negative shifted left", [] { return Wide::of(-1).shiftedLeft(1); }, "-2"},
        {"shifted right by bits", [] { return (twoTo(200) + Wide::of(12345)).shiftedRight(3); },
         "200867255532373784442745261542645325315275374222849104414215"},
        {"shifted right by a whole limb", [] { return (twoTo(200) + Wide::of(12345)).shiftedRight(64); },
         "87112285931760246646623899502532662132736"},
        {"shifted right by more than a limb", [] { return (twoTo(200) + Wide::of(12345)).shiftedRight(70); },
         "1361129467683753853853498429727072845824"},
        {"a quotient", [] { return divided(twoTo(200) + Wide::of(12345), Wide::of(10)).first; },
         "160693804425899027554196209234116260252220299378279283531372"},
        {"its remainder", [] { return divided(twoTo(200) + Wide::of(12345), Wide::of(10)).second; }, "1"},
        {"a quotient of two wide values", [] { return divided(power(3, 200), twoTo(100) + Wide::of(7)).first; },
         "209532491703986330431325155581509091709165620437446107812392314500"},
        {"the remainder of two wide values", [] { return divided(power(3, 200), twoTo(100) + Wide::of(7)).second; },
         "271656193230907872720470090501"},
    };
    for (const WideCase& c : cases) EXPECT_EQ(text(c.value()), c.decimal) << c.what;
}

TEST(Wide, OrderAndTheSign) {
    EXPECT_TRUE(Wide::of(-1) < Wide::of(0));
    EXPECT_TRUE(Wide::of(-1).shiftedLeft(300) < Wide::of(5));
    EXPECT_TRUE(twoTo(64) < twoTo(64) + Wide::of(1));
    EXPECT_FALSE(twoTo(200) < twoTo(200));
    EXPECT_TRUE(twoTo(200) <= twoTo(200));
    EXPECT_TRUE(twoTo(383).isNegative());
    EXPECT_TRUE((Wide::of(5) - Wide::of(5)).isZero());
    EXPECT_FALSE(twoTo(64).isZero());
    EXPECT_TRUE(Wide::of(-1) * 0 == Wide::of(0));
    EXPECT_TRUE(Wide::of(LLONG_MAX).fitsOneLimb());
    EXPECT_FALSE(twoTo(64).fitsOneLimb());
    Wide bits = Wide::of(0);
    bits.setBit(200);
    EXPECT_TRUE(bits == twoTo(200));
    EXPECT_TRUE(bits.bit(200));
    EXPECT_FALSE(bits.bit(199));
}

struct FloorCase {
    long long numerator;
    long long denominator;
    long long low;
    long long high;
    long long floor;
};

TEST(Wide, FloorWithinAWindow) {
    const std::vector<FloorCase> cases = {
        {100, 7, 0, 100, 14},       {98, 7, 0, 100, 14},
        {97, 7, 0, 100, 13},        {-15, 4, -10, 10, -4},
        {-16, 4, -10, 10, -4},      {-100, 1, -10, 10, -10},
        {100, 1, -10, 10, 10},      {0, 3, -32769, 32768, 0},
        {-1, 3, -32769, 32768, -1}, {65536, 2, -32769, 32768, 32768},
    };
    for (const FloorCase& c : cases)
        EXPECT_EQ(floorWithin(Wide::of(c.numerator), Wide::of(c.denominator), c.low, c.high), c.floor)
            << c.numerator << " / " << c.denominator;
    // Past a long long: 2^200 over 2^190.
    EXPECT_EQ(floorWithin(twoTo(200), twoTo(190), 0, 2000), 1024);
    EXPECT_EQ(floorWithin(twoTo(200) - Wide::of(1), twoTo(190), 0, 2000), 1023);
}

}  // namespace
}  // namespace zeltran
