#pragma once
// Owns the terminal mode for the run: curses on the controlling terminal,
// the signal relay, and the way back to the mode the shell had. Every way
// out of the run restores it: return, exception, signal.
#include <termios.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/terminal_signals.hpp"

struct screen;

namespace zeltran {

class Screen;

// True when `fd` is a terminal; else the refusal of a run that needs one is
// said on `err`.
bool refuseUnlessTerminal(int fd, std::FILE* err);

class TerminalSession {
public:
    // Standard input must be a terminal; throws Fault when the
    // terminal cannot be used.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Back to the shell's mode; the first call does it, later ones nothing.
    // `lastScreen` is printed afterwards when the terminal's alternate
    // screen took the program's screen away, so it stays readable.
    void restore(std::string_view lastScreen = {});
    // The screen as text to leave on the terminal after the run: in its
    // colours, unless the user asked for none or the terminal has none,
    // each line ending in the terminal's own. Before restore().
    std::string lastScreenText(const Screen& screen) const;

    int inputFd() const;
    int wakeFd() const { return relay_.wakeFd(); }
    // SignalEvent bits since the last call.
    unsigned takeSignals() { return relay_.take(); }
    // Ctrl-C, SIGTERM or a hang-up has come; takeSignals still sees it.
    bool endingSignalPending() { return relay_.endingPending(); }

    // Ctrl-Z: the shell's mode while stopped; program mode comes back with
    // the next screen update.
    void suspend();
    // Asks the terminal for its size and makes curses follow it.
    void takeSize();

    // The locale's character set is UTF-8.
    bool unicode() const { return unicode_; }
    // The user has not asked for the terminal's own colours (NO_COLOR).
    bool colour() const { return colour_; }

private:
    SignalRelay relay_;
    termios shellMode_{};
    std::FILE* output_ = nullptr;
    bool ownsOutput_ = false;
    ::screen* curses_ = nullptr;
    bool unicode_ = false;
    bool colour_ = false;
    bool alternateScreen_ = false;
};

}  // namespace zeltran
