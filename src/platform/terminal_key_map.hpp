#pragma once
// What curses reads, as the console's key codes (console/keys.hpp).
#include <optional>

namespace zeltran {

// A character typed.
int keyForCharacter(char32_t ch);
// A curses key code (KEY_*); nothing for codes that are no key press.
std::optional<int> keyForCursesCode(int code);

}  // namespace zeltran
