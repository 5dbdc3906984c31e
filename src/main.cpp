// Reads the command line and runs its mode.
#include "command_line.hpp"
#include "mode_table.hpp"

int main(int argc, char** argv) { return zeltran::runMode(zeltran::readCommandLine(argc, argv)); }
