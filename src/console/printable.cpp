#include "console/printable.hpp"

namespace zeltran {
namespace {

void escaped(std::string& shown, unsigned char byte) {
    constexpr char hex[] = "0123456789abcdef";
    shown += "\\x";
    shown += hex[byte >> 4];
    shown += hex[byte & 0xf];
}

bool continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The length of the well-formed UTF-8 sequence that starts `text` (no
// overlong form, no surrogate, nothing past U+10FFFF) with its code point;
// 0 when there is none.
std::size_t sequenceAt(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        least = 0x80;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        least = 0x800;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        least = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(byte(i))) return 0;
        code = code << 6 | (byte(i) & 0x3fu);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (byte >= ' ' && byte <= '~') {
            shown += c;
        } else {
            escaped(shown, byte);
        }
    }
    return shown;
}

std::string printableCell(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < ' ' || byte == 0x7f) {
                escaped(shown, byte);
            } else {
                shown += text[at];
            }
            ++at;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = sequenceAt(text.substr(at), code);
        const std::size_t taken = length == 0 ? 1 : length;
        if (length == 0 || code <= 0x9f) {
            // No UTF-8, or a C1 control written in it.
            for (std::size_t i = 0; i < taken; ++i) escaped(shown, static_cast<unsigned char>(text[at + i]));
        } else {
            shown.append(text.substr(at, taken));
        }
        at += taken;
    }
    return shown;
}

}  // namespace zeltran
