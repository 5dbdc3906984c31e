#pragma once
// What curses reads, as the console's key codes (console/keys.hpp).
#include <optional>

namespace zeltran {

// A byte typed (0 to 255). Bytes beyond ASCII are no use in an answer: each
// character of them is one unusable key, and in a UTF-8 locale the bytes
// that continue a character are no key of their own.
std::optional<int> keyForByte(int byte, bool unicode);
// A curses key code (KEY_*); nothing for codes that are no key press.
std::optional<int> keyForCursesCode(int code);

}  // namespace zeltran
