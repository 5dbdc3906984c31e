#pragma once
// Formatted numbers and text fields, and the unformatted integer form.
#include <cstdint>
#include <string>
#include <string_view>

namespace zeltran {

// A format with one number field ("###", "  +#.#", "   ### ", "##.#"...),
// applied to the exact binary value (floats convert to double exactly).
std::string formatUsing(std::string_view format, double value);

// A format with one text field: "\" blanks "\" (width 2 + blanks).
std::string formatUsing(std::string_view format, std::string_view text);

// The unformatted integer: sign place (blank or "-"), digits, one blank.
std::string integerText(std::int16_t value);

}  // namespace zeltran
