#include "numbers/conversions.hpp"

#include <cfloat>
#include <cstdio>

#include "numbers/faults.hpp"
#include "numbers/number_text.hpp"

namespace zeltran {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDateSeparator(char c) { return c == '/' || c == '-' || c == '.'; }

// Reads a run of digits at text[i]; its length is how many were read.
struct DigitRun {
    int value = 0;
    std::size_t length = 0;
};

DigitRun digitRun(std::string_view text, std::size_t i) {
    DigitRun run;
    for (; i + run.length < text.size() && isDigit(text[i + run.length]) && run.length < 5; ++run.length) {
        run.value = run.value * 10 + (text[i + run.length] - '0');
    }
    return run;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 31 December 1752, the day before the first year allowed.
long daysSinceOrigin(int year, int month, int day) {
    long days = day;
    for (int m = 1; m < month; ++m) days += daysInMonth(year, m);
    const int y = year - 1;  // whole years before this one
    const long daysBefore = 365L * y + y / 4 - y / 100 + y / 400;
    constexpr long daysBefore1753 = 365L * 1752 + 1752 / 4 - 1752 / 100 + 1752 / 400;
    return daysBefore - daysBefore1753 + days;
}

// Howard Hinnant's days_from_civil and civil_from_days, with days counted
// from 1 March of year 0 in 400-year eras.
long daysFromEpoch(long year, int month, int day) {
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

[[noreturn]] void invalidDate() { throw InvalidDate("Invalid date"); }

}  // namespace

bool isYes(std::string_view answer) { return answer == "Y" || answer == "y"; }

bool isNo(std::string_view answer) { return answer == "N" || answer == "n"; }

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

float numberValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const NumberText number = scanNumber(text.substr(i));
    if (number.length == 0) return 0;
    // No failure regime is armed where texts are read as numbers: hold the
    // value at the edge of the single range.
    if (const auto value = nearestSingle(number)) return *value;
    return number.negative ? -FLT_MAX : FLT_MAX;
}

float dayNumber(std::string_view text) {
    std::size_t i = 0;
    int parts[3] = {};
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= text.size() || !isDateSeparator(text[i])) invalidDate();
            ++i;
        }
        const DigitRun run = digitRun(text, i);
        const bool isYear = k == 2;
        if (run.length != 1 && run.length != 2 && !(isYear && run.length == 4)) invalidDate();
        parts[k] = isYear && run.length <= 2 ? run.value + 1900 : run.value;
        i += run.length;
    }
    if (i != text.size()) invalidDate();

    const int month = parts[0];
    const int day = parts[1];
    const int year = parts[2];
    if (year < 1753 || year > 2078) invalidDate();
    if (month < 1 || month > 12) invalidDate();
    if (day < 1 || day > daysInMonth(year, month)) invalidDate();
    return static_cast<float>(daysSinceOrigin(year, month, day));
}

std::string fullDate(long dayNumber) {
    const long days = dayNumber - 1 + daysFromEpoch(1753, 1, 1);
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shifted = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const long month = shifted < 10 ? shifted + 3 : shifted - 9;
    const long year = yearOfEra + era * 400 + (month <= 2);
    char text[64];
    std::snprintf(text, sizeof text, "%02ld/%02ld/%04ld", month, day, year);
    return text;
}

}  // namespace zeltran
