#pragma once
// The whole run: start-up, the races of one card, the horses of a race,
// the results, and the end.
namespace zeltran {

class Console;

enum class RunEnd { farewell, generalFailure };

RunEnd runProgram(Console& console);

}  // namespace zeltran
