#pragma once
// Small words of the explanations: counts, answers, race lengths.
#include <cstdint>
#include <optional>
#include <string>

#include "numbers/decimal.hpp"

namespace zeltran {

std::string text(int value);
std::string withoutTrailingBlanks(std::string s);
std::string trimmed(std::string s);
// "yes" for a yes, "no" for a no or a question not asked.
std::string yesNo(const std::optional<bool>& answer);
std::string plural(long long n, const char* one, const char* many);
// "5 1/2 furlongs (length 3)", or the code alone when it is off the menu.
std::string lengthOf(std::int16_t code);
std::optional<Decimal> furlongsOf(std::int16_t code);

}  // namespace zeltran
