#pragma once
// The race-length menu as every dialogue that asks for a length shows it.
namespace zeltran {

class Console;

// The seven menu lines at column 20, then two blank lines.
void printDistanceMenu(Console& console);

}  // namespace zeltran
