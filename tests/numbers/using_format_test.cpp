#include "numbers/using_format.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zeltran {
namespace {

struct NumberCase {
    std::string format;
    double value;
    std::string shown;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.format << "\" with " << c.value; }

class NumberFieldTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFieldTest, Formats) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(formatUsing(c.format, c.value), c.shown) << '[' << c.format << "] " << c.value;
}

// The formats of the screens and the report, with their worked examples.
INSTANTIATE_TEST_SUITE_P(FormatsInUse, NumberFieldTest,
                         testing::Values(NumberCase{"###", 57, " 57"}, NumberCase{"###", -5, " -5"},
                                         NumberCase{"###", 1000, "%1000"}, NumberCase{"###", -100, "%-100"},
                                         NumberCase{"  ###", 83, "   83"}, NumberCase{"   ### ", 7, "     7 "},
                                         NumberCase{"+#.#", 0.25, "+0.3"}, NumberCase{"+#.#", -1.2f, "-1.2"},
                                         NumberCase{"+#.#", 0, "+0.0"}, NumberCase{"+#.#", 12.3f, "%+12.3"},
                                         NumberCase{"  +#.#", 1.5, "  +1.5"}, NumberCase{"##.#", 0.5, " 0.5"},
                                         NumberCase{"##.#", 9.96f, "10.0"}, NumberCase{"##.#", 72.3f, "72.3"},
                                         NumberCase{"##.#", 123.4f, "%123.4"}));

INSTANTIATE_TEST_SUITE_P(Rounding, NumberFieldTest,
                         testing::Values(
                             // decided on the stored single: 2.35f is 2.34999990463...
                             NumberCase{"##.#", 2.35f, " 2.3"}, NumberCase{"##.#", 2.45f, " 2.5"},  // 2.45000004768...
                             NumberCase{"##.#", 0.05, " 0.1"},  // 0.05000000000000000277 as a double
                             NumberCase{"##.#", 0.25, " 0.3"},
                             NumberCase{"##.#", 0.35, " 0.3"},  // 0.34999999999999997780
                             NumberCase{"###", 2.5, "  3"}, NumberCase{"###", -2.5, " -3"},
                             NumberCase{"###", 0.5, "  1"}, NumberCase{"###", 0.49999999999999994, "  0"},
                             NumberCase{"###", 99.5, "100"}, NumberCase{"###", 999.5, "%1000"},
                             NumberCase{"###", -99.5, "%-100"},
                             NumberCase{"+#.#", 9.95, "+9.9"},  // 9.949999999999999289
                             NumberCase{"+#.#", 9.96, "%+10.0"}, NumberCase{"+#.#", -9.96, "%-10.0"},
                             NumberCase{"#.##", 1.005, "1.00"},  // 1.00499999999999989
                             NumberCase{"#.###", 0.0625, "0.063"}));

INSTANTIATE_TEST_SUITE_P(Signs, NumberFieldTest,
                         testing::Values(NumberCase{"+#.#", 1.5, "+1.5"}, NumberCase{"+##.#", 1.5, " +1.5"},
                                         NumberCase{"+##.#", -1.5, " -1.5"}, NumberCase{"+###", 0, "  +0"},
                                         NumberCase{"+#.#", -0.0, "+0.0"},
                                         // a "+" field shows the value's own sign, also when it rounds to 0
                                         NumberCase{"+#.#", -0.04, "-0.0"},
                                         // a plain field shows no "-" for a value that rounds to 0
                                         NumberCase{"##.#", -0.04, " 0.0"}, NumberCase{"###", -0.4, "  0"},
                                         NumberCase{"###", -99, "-99"}, NumberCase{"##.#", -9.9, "-9.9"},
                                         // the "-" takes the only "#" before the point, so the "0" no longer fits
                                         NumberCase{"#.#", -0.5, "%-0.5"}));

INSTANTIATE_TEST_SUITE_P(Shapes, NumberFieldTest,
                         testing::Values(NumberCase{"#", 0, "0"}, NumberCase{"#", 10, "%10"},
                                         NumberCase{".##", 0.25, ".25"}, NumberCase{".##", 1.25, "%1.25"},
                                         NumberCase{"+.#", 0.25, "+.3"}, NumberCase{"#####.##", 12.5, "   12.50"},
                                         NumberCase{" ## ", 5, "  5 "}, NumberCase{"##.#  ", 123.4f, "%123.4  "}));

TEST(NumberField, FarValuesShowTooWide) {
    // the double nearest 1e38, digit for digit
    EXPECT_EQ(formatUsing("##.#", 1e38), "%99999999999999997748809823456034029568.0");
    EXPECT_EQ(formatUsing("##.#", 1e38f), "%99999996802856924650656260769173209088.0");
    EXPECT_EQ(formatUsing("###", static_cast<double>(-FLT_MAX)), "%-340282346638528859811704183484516925440");
    const std::string largest = formatUsing("#.#", DBL_MAX);
    EXPECT_EQ(largest.substr(0, 2), "%1");
    EXPECT_EQ(largest.size(), 1u + 309u + 2u);
    EXPECT_EQ(formatUsing("##.#", DBL_TRUE_MIN), " 0.0");
    EXPECT_EQ(formatUsing("#." + std::string(1100, '#'), 0.5), "0.5" + std::string(1099, '0'));
}

// The magnitude to `decimals` places as the digit after them in its whole
// expansion says (1074 fraction digits hold every double's), halves up.
std::string byWholeExpansion(double magnitude, int decimals) {
    char buffer[2000];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 1074);
    EXPECT_EQ(ec, std::errc());
    const std::string text(buffer, end);
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
    if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0)
            digits.insert(digits.begin(), '1'), ++k;
        else
            ++digits[k - 1];
    }
    const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
    std::string shown = digits.substr(0, whole);
    if (decimals > 0) shown += "." + digits.substr(whole);
    return shown;
}

TEST(NumberField, RoundsEverySingleAsItsWholeExpansionSays) {
    // Values whose expansion ends right at the deciding digit or just after
    // it, their neighbours, and singles of every size the figures take.
    std::vector<double> values = {DBL_TRUE_MIN, FLT_TRUE_MIN, 1e-30, 0.5, 0.25, 0.125, 0.0625, 2.5, 9.95, 99.995};
    for (int k = 0; k < 2000; ++k) values.push_back(k / 16.0);
    for (float f = 0.001f; f < 4000; f *= 1.0137f) values.push_back(f);
    const std::size_t exact = values.size();
    for (std::size_t i = 0; i < exact; ++i) {
        values.push_back(std::nextafter(values[i], 0.0));
        values.push_back(std::nextafter(values[i], 1e9));
        values.push_back(std::nextafter(static_cast<float>(values[i]), 1e9f));
    }
    for (int decimals = 0; decimals <= 5; ++decimals) {
        const std::string format =
            "#####" + (decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '#') : "");
        for (const double value : values) {
            std::string shown = formatUsing(format, value);
            shown.erase(0, shown.find_first_not_of(' '));
            ASSERT_EQ(shown, byWholeExpansion(value, decimals)) << value << " to " << decimals << " places";
        }
    }
    // The smallest double's expansion ends in its 1074th place: a 5 that rounds up the place before it.
    const std::string many = formatUsing("#." + std::string(1073, '#'), DBL_TRUE_MIN);
    EXPECT_EQ(many, byWholeExpansion(DBL_TRUE_MIN, 1073));
    EXPECT_EQ(many.back(), '3');  // ...0625 cut at ...062, rounded up
}

TEST(NumberField, NotFiniteShowsTooWide) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(formatUsing("##.#", std::numeric_limits<double>::quiet_NaN()), "%nan");
    EXPECT_EQ(formatUsing("  ###", inf), "  %inf");
    EXPECT_EQ(formatUsing("+#.#", inf), "%+inf");
    EXPECT_EQ(formatUsing("###", -inf), "%-inf");
}

TEST(NumberField, FormatWithoutFieldShowsItsTextAndTheNumber) {
    EXPECT_EQ(formatUsing("  ", 7), "  %7");
    EXPECT_EQ(formatUsing("", 12.6), "%13");
}

struct TextCase {
    std::string format;
    std::string text;
    std::string shown;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << '"' << c.format << "\" with \"" << c.text << '"'; }

class TextFieldTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextFieldTest, Formats) {
    const TextCase& c = GetParam();
    EXPECT_EQ(formatUsing(c.format, std::string_view(c.text)), c.shown) << '[' << c.format << "] [" << c.text << ']';
}

const std::string nameField = "\\" + std::string(18, ' ') + "\\";

INSTANTIATE_TEST_SUITE_P(Fields, TextFieldTest,
                         testing::Values(TextCase{nameField, "Lucky Debonair Dancer", "Lucky Debonair Dance"},
                                         TextCase{nameField, "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
                                         TextCase{nameField, "Secretariat", "Secretariat         "},
                                         TextCase{nameField, "", std::string(20, ' ')}, TextCase{"\\\\", "+", "+ "},
                                         TextCase{"\\\\", "", "  "}, TextCase{"\\\\", "abc", "ab"},
                                         TextCase{" \\ \\ ", "xyz", " xyz "}, TextCase{"none", "x", "nonex"}));

TEST(IntegerText, SignPlaceDigitsAndABlank) {
    EXPECT_EQ(integerText(6), " 6 ");
    EXPECT_EQ(integerText(-12), "-12 ");
    EXPECT_EQ(integerText(0), " 0 ");
    EXPECT_EQ(integerText(32767), " 32767 ");
    EXPECT_EQ(integerText(-32768), "-32768 ");
}

}  // namespace
}  // namespace zeltran
