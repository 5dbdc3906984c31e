#pragma once
// Numbers and lines as an explanation prints them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decimal.hpp"
#include "race/performance_trace.hpp"

namespace zeltran {

using Lines = std::vector<std::string>;

// Lines fit this width on paper and on an 80-column screen.
constexpr std::size_t explainWidth = 78;

// The text from column `indent`, broken at blanks; the lines after the
// first start at `indent` + 2. A word longer than a line is cut.
void addWrapped(Lines& lines, std::string_view text, std::size_t indent);

// A line that holds a typed name or track: as it stands, blanks and all,
// when it fits, else broken as addWrapped breaks it.
void addFitted(Lines& lines, std::string_view text, std::size_t indent);

// A decimal as typed or worked out: "1.25", "8".
std::string number(Decimal value);
// A time in seconds, with at least one decimal: "70.8", "24.0".
std::string seconds(Decimal value);
// A single by its shortest decimal: "0.95238096".
std::string single(float value);
// A value after an operator: a negative one in parentheses, "(-1)".
std::string signedTerm(long long value);

// numerator / denominator: exact when it ends within four decimals
// ("62.5"), else cut after two with "..." ("48.38...").
std::string quotient(long long numerator, long long denominator);
// The same for a value cut after four decimals; one longer than 16 digits
// with them is cut after two.
std::string quotient(const FourDecimals& value);

// "= q, rounded: r", "= q, a half to even: r", or "= r" for a whole q.
std::string roundedTo(long long numerator, long long denominator, std::int16_t rounded);

}  // namespace zeltran
