#include "console/printable.hpp"

namespace zeltran {

std::string printable(std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (byte >= ' ' && byte <= '~') {
            shown += c;
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xf];
        }
    }
    return shown;
}

std::string problemLine(std::string_view what) { return "zeltran: " + std::string(what) + "\n"; }

std::string problemLine(std::string_view file, std::string_view what) {
    return "zeltran: " + printable(file) + ": " + std::string(what) + "\n";
}

}  // namespace zeltran
