#include "numbers/conversions.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <string>

#include "numbers/faults.hpp"

namespace zeltran {
namespace {

TEST(YesNo, OnlyTheOneLetter) {
    EXPECT_TRUE(isYes("Y"));
    EXPECT_TRUE(isYes("y"));
    EXPECT_TRUE(isNo("N"));
    EXPECT_TRUE(isNo("n"));
    for (const char* answer : {"", "yes", "no", "Y ", " y", "YY", "N", "n", "1", "j"}) {
        EXPECT_FALSE(isYes(answer)) << '[' << answer << ']';
    }
    for (const char* answer : {"", "no", "yes", "N ", "nn", "Y", "y", "0"}) {
        EXPECT_FALSE(isNo(answer)) << '[' << answer << ']';
    }
}

TEST(UpperCase, OnlyLettersAToZ) {
    EXPECT_EQ(upperCase("Aqueduct race 7, mile & 1/16"), "AQUEDUCT RACE 7, MILE & 1/16");
    EXPECT_EQ(upperCase(""), "");
    EXPECT_EQ(upperCase("az`{@["), "AZ`{@[");
    EXPECT_EQ(upperCase("\x82\xe9"), "\x82\xe9");  // bytes above 127 stay
}

struct ValueCase {
    std::string text;
    float value;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class NumberValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(NumberValueTest, ReadsTheLeadingNumber) {
    EXPECT_EQ(numberValue(GetParam().text), GetParam().value) << '[' << GetParam().text << ']';
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberValueTest,
                         testing::Values(ValueCase{"100", 100.0f}, ValueCase{"2.9", 2.9f}, ValueCase{"-0.5", -0.5f},
                                         ValueCase{"+3", 3.0f}, ValueCase{"abc", 0.0f}, ValueCase{"", 0.0f},
                                         ValueCase{"   ", 0.0f}, ValueCase{" 3x", 3.0f}, ValueCase{"  12.5 kg", 12.5f},
                                         ValueCase{"12e", 12.0f}, ValueCase{"12e+", 12.0f}, ValueCase{"12e2x", 1200.0f},
                                         ValueCase{"1.5E-1", 0.15f}, ValueCase{".5", 0.5f}, ValueCase{"-.5", -0.5f},
                                         ValueCase{"5.", 5.0f}, ValueCase{"1.2.3", 1.2f}, ValueCase{"-", 0.0f},
                                         ValueCase{".", 0.0f}, ValueCase{"x12", 0.0f}, ValueCase{"1,000", 1.0f},
                                         ValueCase{"1e-60", 0.0f}, ValueCase{"1e39", FLT_MAX},
                                         ValueCase{"-1e39", -FLT_MAX}, ValueCase{"9e99999999999999999999", FLT_MAX}));

// Day numbers are checked through differences; the origin is free.
float daysBetween(const char* from, const char* to) { return dayNumber(to) - dayNumber(from); }

TEST(DayNumber, DifferencesAreDaysBetween) {
    EXPECT_EQ(daysBetween("02/28/94", "03/01/94"), 1.0f);
    EXPECT_EQ(daysBetween("02/28/92", "03/01/92"), 2.0f);
    EXPECT_EQ(daysBetween("12/31/94", "01/01/95"), 1.0f);
    EXPECT_EQ(daysBetween("02/15/1924", "03/01/2024"), 36540.0f);
    EXPECT_EQ(daysBetween("01/01/1753", "12/31/2078"), 119'068.0f);
    EXPECT_EQ(daysBetween("02/28/2000", "03/01/2000"), 2.0f);
    EXPECT_EQ(daysBetween("02/28/1900", "03/01/1900"), 1.0f);
    EXPECT_EQ(daysBetween("01/01/94", "01/01/95"), 365.0f);
    EXPECT_EQ(daysBetween("01/01/96", "01/01/97"), 366.0f);
    EXPECT_EQ(daysBetween("06/15/94", "06/01/94"), -14.0f);
}

TEST(DayNumber, DayNumbersAreWhole) {
    const float first = dayNumber("01/01/1753");
    const float last = dayNumber("12/31/2078");
    EXPECT_GT(first, 0.0f);
    EXPECT_EQ(first, static_cast<float>(static_cast<long>(first)));
    EXPECT_EQ(last, static_cast<float>(static_cast<long>(last)));
}

TEST(DayNumber, FormsOfTheSameDate) {
    const float christmas = dayNumber("12/25/94");
    for (const char* form : {"12/25/1994", "12-25-94", "12.25.94", "12/25-94", "12.25/1994"}) {
        EXPECT_EQ(dayNumber(form), christmas) << form;
    }
    EXPECT_EQ(dayNumber("1/5/05"), dayNumber("01/05/1905"));
    EXPECT_EQ(dayNumber("1/5/5"), dayNumber("01/05/1905"));
    EXPECT_EQ(dayNumber("3/1/0"), dayNumber("03/01/1900"));
}

TEST(DayNumber, ValidDates) {
    for (const char* date :
         {"02/29/92", "02/29/2000", "12/31/2078", "01/01/1753", "12/31/99", "2/29/2024", "04/30/94"}) {
        EXPECT_NO_THROW(dayNumber(date)) << date;
    }
}

TEST(DayNumber, InvalidTextsThrow) {
    for (const char* text :
         {"",           "02/29/93",   "02/29/1900", "13/01/94",  "00/10/94",    "04/31/94",     "04/00/94",
          "01/01/1752", "12/31/1752", "01/01/2079", "01/01/094", "01/01/19945", "001/01/94",    "01/001/94",
          "1/1",        "1/1/",       "/1/94",      "01/01/94/", " 01/01/94",   "01/01/94 ",    "01 /01/94",
          "01,01,94",   "01//01/94",  "a1/01/94",   "01/01/9a",  "+1/01/94",    "June 1, 1994", "01/32/94"}) {
        EXPECT_THROW(dayNumber(text), InvalidDate) << '[' << text << ']';
    }
}

TEST(FullDate, ShowsTheCenturyADateWasReadIn) {
    EXPECT_EQ(fullDate(static_cast<long>(dayNumber("08/14/24"))), "08/14/1924");
    EXPECT_EQ(fullDate(static_cast<long>(dayNumber("1/5/5"))), "01/05/1905");
    EXPECT_EQ(fullDate(static_cast<long>(dayNumber("02/29/2000"))), "02/29/2000");
    EXPECT_EQ(fullDate(static_cast<long>(dayNumber("01/01/1753"))), "01/01/1753");
    EXPECT_EQ(fullDate(static_cast<long>(dayNumber("12/31/2078"))), "12/31/2078");
}

TEST(FullDate, EveryDayReadsBackAsItself) {
    const auto first = static_cast<long>(dayNumber("01/01/1753"));
    const auto last = static_cast<long>(dayNumber("12/31/2078"));
    for (long day = first; day <= last; ++day) {
        const std::string shown = fullDate(day);
        ASSERT_EQ(shown.size(), 10u) << day;
        ASSERT_EQ(static_cast<long>(dayNumber(shown)), day) << shown;
    }
}

}  // namespace
}  // namespace zeltran
