// dayNumber: either InvalidDate or a whole day count in the allowed years,
// checked against the standard calendar for dates built from the input,
// and fullDate giving such a date back in full.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"

using namespace zeltran;

namespace {

using zeltran::fuzz::check;

std::optional<float> tryDayNumber(std::string_view text) {
    try {
        return dayNumber(text);
    } catch (const InvalidDate&) {
        return std::nullopt;
    }
}

long calendarDays(int year, int month, int day) {
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / month / day).time_since_epoch().count();
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A date from four bytes: month, day, year and the form it is written in.
void checkBuiltDate(const std::uint8_t* data) {
    const int month = data[0] % 14;
    const int day = data[1] % 33;
    const int form = data[3];
    const int year = 1740 + (data[2] | ((form & 1) << 8)) % 350;
    static constexpr char separators[] = {'/', '-', '.'};
    const char first = separators[(form >> 1) % 3];
    const char second = separators[(form >> 3) % 3];
    const bool shortYear = (form & 32) && year >= 1900 && year <= 1999;
    const std::string text = twoDigits(month) + first + twoDigits(day) + second +
                             (shortYear ? twoDigits(year - 1900) : std::to_string(year));

    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    const bool valid = date.ok() && year >= 1753 && year <= 2078;
    const auto number = tryDayNumber(text);
    check(number.has_value() == valid);
    if (valid) {
        check(*number - dayNumber("01/01/1753") ==
              static_cast<float>(calendarDays(year, month, day) - calendarDays(1753, 1, 1)));
        check(fullDate(static_cast<long>(*number)) ==
              twoDigits(month) + "/" + twoDigits(day) + "/" + std::to_string(year));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto number = tryDayNumber(text)) {
        check(*number == std::floor(*number));
        check(*number >= dayNumber("01/01/1753") && *number <= dayNumber("12/31/2078"));
    }
    if (size >= 4) checkBuiltDate(data);
    return 0;
}
