#pragma once
// How a run on the terminal can be cut short. Each is a Fault, but no
// failure: a runner catches them before its catch of every other fault.
#include "numbers/fault.hpp"

namespace zeltran {

// The terminal went away (hang-up, end of input, read error): nothing more
// can be shown or typed.
struct TerminalLost : Fault {
    TerminalLost() : Fault("the terminal went away") {}
};

// Ctrl-C or SIGTERM: the user or the system asked the run to end.
struct Interrupted : Fault {
    explicit Interrupted(int signalNumber) : Fault("ended by a signal"), signal(signalNumber) {}
    int signal;
};

}  // namespace zeltran
