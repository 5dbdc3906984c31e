#pragma once
// Text from outside (file and folder names, arguments) as messages show
// it: its bytes may be anything, and some would act on the terminal.
#include <string>
#include <string_view>

namespace zeltran {

// Shown as it is: bytes that cannot be typed as \xHH, a backslash as \\.
std::string printable(std::string_view text);

// A message of the program, a line on standard error: "zeltran: what", or
// "zeltran: FILE: what" with the file's name shown printable.
std::string problemLine(std::string_view what);
std::string problemLine(std::string_view file, std::string_view what);

}  // namespace zeltran
