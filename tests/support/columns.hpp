#pragma once
// How wide a line of UTF-8 text stands on a terminal.
#include <cstddef>
#include <string>

namespace zeltran::test {

// Every character here is one column: count all but continuation bytes.
inline std::size_t columns(const std::string& line) {
    std::size_t n = 0;
    for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace zeltran::test
