#pragma once
// Signals while the terminal is in program mode. The handlers only note the
// signal and write one byte to a self-pipe that the key wait polls; the
// wait does the work. Every other signal whose default ends the process
// restores the terminal from bytes built in advance and then takes its old
// course; the program's own writes to a closed pipe or past the file-size
// limit fail with EPIPE or EFBIG instead.
#include <string_view>

struct termios;

namespace zeltran {

// What the handlers have seen, as bits.
enum SignalEvent : unsigned {
    signalInterrupt = 1u << 0,  // SIGINT
    signalTerminate = 1u << 1,  // SIGTERM
    signalHangUp = 1u << 2,     // SIGHUP
    signalSuspend = 1u << 3,    // SIGTSTP
    signalContinue = 1u << 4,   // SIGCONT
    signalResize = 1u << 5,     // SIGWINCH
};

// Installs the handlers for its lifetime; there is one at a time.
class SignalRelay {
public:
    SignalRelay();
    ~SignalRelay();
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;

    // Readable whenever a signal has come in since the last take().
    int wakeFd() const;
    // The events since the last call.
    unsigned take();
    // Whether Ctrl-C, SIGTERM or a hang-up has come, for a wait that is not
    // the key wait. Empties the pipe but leaves the events for take().
    bool endingPending();
    // Stops the process as Ctrl-Z would without a handler; returns once it
    // is continued.
    void stopSelf();
};

// While armed, a fatal signal writes `reset` to `outputFd` and sets `mode`
// on `modeFd` before the signal goes on. `reset` is cut to a fixed size.
void armEmergencyRestore(int outputFd, int modeFd, const termios& mode, std::string_view reset);
void disarmEmergencyRestore();

}  // namespace zeltran
