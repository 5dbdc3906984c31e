#pragma once
// Text from outside (file and folder names, arguments, what a card library
// holds) as the program shows it: its bytes may be anything, and some would
// act on the terminal or on whatever reads a CSV file.
#include <string>
#include <string_view>

namespace zeltran {

// In messages: bytes that cannot be typed as \xHH, a backslash as \\.
std::string printable(std::string_view text);

// In a cell of CSV: UTF-8 stays as it is, so that names read in a
// spreadsheet as they were written; each byte of a control character (C0,
// DEL, C1) and each byte that is no UTF-8 as \xHH. A backslash stays as it
// is, so that every name typed in the dialogue reads as typed.
std::string printableCell(std::string_view text);

}  // namespace zeltran
