#pragma once
// Text-to-value conversions and the yes/no tests used by every dialogue.
#include <string>
#include <string_view>

namespace zeltran {

// Exactly "Y" or "y".
bool isYes(std::string_view answer);
// Exactly "N" or "n".
bool isNo(std::string_view answer);

// a to z become A to Z; everything else stays.
std::string upperCase(std::string_view text);

// The number at the start of the text (leading blanks skipped), else 0.
float numberValue(std::string_view text);

// Day number of a date mm/dd/yy (or /yyyy; separators "/", "-", ".").
// Throws InvalidDate for any text that is no valid date.
float dayNumber(std::string_view text);

// The date of a day number as mm/dd/yyyy, the century shown: "08/14/24"
// was read as 08/14/1924. Every message that names a date shows it so.
std::string fullDate(long dayNumber);

}  // namespace zeltran
