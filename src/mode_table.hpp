#pragma once
// Each mode of the command line and the runner it goes to.
#include "command_line.hpp"

namespace zeltran {

// The runner of the line's mode; its exit status.
int runMode(const CommandLine& line);

}  // namespace zeltran
