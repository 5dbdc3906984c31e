#pragma once
// Key presses from the terminal. Waiting is one poll on the terminal and
// the signal pipe with the deadline as its timeout: no spinning, and no
// wake-up at all while nothing happens.
#include <cstdint>
#include <deque>
#include <optional>

#include "console/devices.hpp"
#include "platform/real_clock.hpp"

namespace zeltran {

class CursesDisplay;
class TerminalSession;

class TerminalKeys : public KeySource {
public:
    TerminalKeys(TerminalSession& session, CursesDisplay& display, RealClock& clock);

    // Also where signals take effect: throws TerminalLost on a hang-up or
    // lost input, Interrupted on Ctrl-C or SIGTERM; stops on Ctrl-Z and
    // redraws after it and after a resize. While the terminal is too small
    // it waits, deadline or not, and drops the keys typed at the notice.
    void waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) override;
    // The signals that came, acted on as the key wait does: for another wait
    // on the signal pipe (a save waiting for the results file).
    void takeSignals();

private:
    // Everything curses has for us; the number of reads.
    int readKeys(std::deque<int>* keys);
    // True when the terminal has input.
    bool waitForInput(int timeoutMs);

    TerminalSession& session_;
    CursesDisplay& display_;
    RealClock& clock_;
};

}  // namespace zeltran
