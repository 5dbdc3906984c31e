#pragma once
// Key codes as the console sees them. Printable ASCII is itself; keys with
// no character (arrows, function keys) arrive as codes of 256 and above.
namespace zeltran {

constexpr int keyEnter = '\n';
constexpr int keyBackspace = 8;
constexpr int keyDelete = 127;    // many terminals send it for Backspace
constexpr int keyClearLine = 21;  // Ctrl-U
constexpr int keyEscape = 27;     // leaves a question that can be left
constexpr int keyOther = 256;

}  // namespace zeltran
