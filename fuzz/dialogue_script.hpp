#pragma once
// The fuzz input as a script of a whole run. Bytes below 0x80 are keys typed
// as they stand; Enter (LF or CR) closes an answer, which is delivered at one
// question. So a plain text file of answers, one a line, is a script. Bytes
// from 0x80 are commands with operand bytes (missing operands read as 0),
// chosen by (byte - 0x80) % 16:
//   0, 12-15  an answer from the dictionary (operand: its index), with Enter
//   1         a whole number (two operand bytes, little-endian int16), Enter
//   2         a real: the int16 of 1, a point and a digit (third byte % 10)
//   3         a key that is no byte (>= 256, negative) or a byte >= 128,
//             from a table, added to the answer being typed
//   4         the operand byte as a key pressed during the next timed pause
//   5         the next timed pause runs its full length
//   6         the next printer job fails (operands: line % 40, 0 is at the
//             start of the job; fault code from a table)
//   7         the next results-file append fails (operand: fault code)
//   8         ZELTRAN.CFG holds settings (operands: sprint factor, route
//             factor and pause value, each from a table)
//   9         ZELTRAN.CFG is a folder, so it cannot be read
//   10        the keys typed so far are delivered without Enter
//   11        the last (operand % 64 + 1) steps once more, (second operand
//             % 15 + 1) times: a horse typed once can fill a race
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "dialogue_devices.hpp"

namespace zeltran::fuzz {

struct SettingsChoice {
    enum class Kind { none, file, folder };
    Kind kind = Kind::none;
    std::string bytes;  // the file's content for Kind::file
};

struct Script {
    SettingsChoice settings;
    std::deque<Step> steps;
};

Script decodeScript(const std::uint8_t* data, std::size_t size);

}  // namespace zeltran::fuzz
