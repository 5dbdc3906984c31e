#pragma once
// Text put on the screen model byte by byte, the way a test sets up a
// screen; the program itself prints through the console.
#include <cstdint>
#include <string_view>

#include "console/screen.hpp"

namespace zeltran::test {

inline void putText(Screen& screen, std::string_view text) {
    for (const char c : text) screen.put(static_cast<std::uint8_t>(c));
}

}  // namespace zeltran::test
