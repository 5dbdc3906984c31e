#pragma once
// How a run on the terminal can be cut short. Neither derives from
// std::exception, so no step that catches broadly can swallow one.
namespace zeltran {

// The terminal went away (hang-up, end of input, read error): nothing more
// can be shown or typed.
struct TerminalLost {};

// Ctrl-C or SIGTERM: the user or the system asked the run to end.
struct Interrupted {
    int signal;
};

}  // namespace zeltran
