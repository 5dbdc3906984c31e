#include "platform/terminal_key_map.hpp"

#include <curses.h>

#include "console/keys.hpp"

namespace zeltran {

std::optional<int> keyForByte(int byte, bool unicode) {
    switch (byte) {
        case '\r':
        case '\n': return keyEnter;
        case 8:
        case 127: return keyBackspace;
        case 21: return keyClearLine;
        default: break;
    }
    // Other control characters are still key presses.
    if (byte < 128) return byte;
    if (unicode && byte < 0xC0) return std::nullopt;
    return keyOther;
}

std::optional<int> keyForCursesCode(int code) {
    switch (code) {
        case KEY_ENTER: return keyEnter;
        case KEY_BACKSPACE: return keyBackspace;
        case KEY_RESIZE: return std::nullopt;  // the resize itself comes as a signal
        default: return keyOther;
    }
}

}  // namespace zeltran
