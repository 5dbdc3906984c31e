#pragma once
// A menu as the dialogues show it: the race-length menu of every question
// that asks for a length.
#include <span>
#include <string_view>

namespace zeltran {

class Console;

// Each line at column 20, then two blank lines.
void printMenu(Console& console, std::span<const std::string_view> lines);

}  // namespace zeltran
