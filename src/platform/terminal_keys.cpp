#include "platform/terminal_keys.hpp"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <string>

#include "numbers/fault.hpp"
#include "platform/curses_display.hpp"
#include "platform/terminal_errors.hpp"
#include "platform/terminal_key_map.hpp"
#include "platform/terminal_session.hpp"

namespace zeltran {
namespace {

// Curses read nothing although the terminal had input: read it ourselves
// to tell the end of input or a read error from input someone else took.
bool inputAtEnd(int fd) {
    pollfd input{fd, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) return false;
    if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    unsigned char byte = 0;
    const ssize_t n = read(fd, &byte, 1);
    if (n == 1) {
        ungetch(byte);
        return false;
    }
    return n == 0 || (errno != EINTR && errno != EAGAIN);
}

}  // namespace

TerminalKeys::TerminalKeys(TerminalSession& session, CursesDisplay& display, RealClock& clock)
    : session_(session), display_(display), clock_(clock) {}

void TerminalKeys::waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) {
    const std::size_t before = keys.size();
    bool inputReady = false;
    for (;;) {
        takeSignals();
        const bool fits = display_.fits();
        const int reads = readKeys(fits ? &keys : nullptr);
        if (reads == 0 && inputReady && inputAtEnd(session_.inputFd())) throw TerminalLost{};
        int timeoutMs = -1;
        if (fits) {
            if (keys.size() > before) return;
            if (deadlineMs) {
                const std::int64_t left = *deadlineMs - clock_.nowMs();
                if (left <= 0) return;
                timeoutMs = static_cast<int>(std::min<std::int64_t>(clock_.realMs(left), INT_MAX));
            }
        }
        inputReady = waitForInput(timeoutMs);
    }
}

void TerminalKeys::takeSignals() {
    unsigned events = session_.takeSignals();
    if (events & signalSuspend) {
        session_.suspend();
        events |= session_.takeSignals() | signalContinue;
    }
    if (events & signalHangUp) throw TerminalLost{};
    if (events & signalInterrupt) throw Interrupted{SIGINT};
    if (events & signalTerminate) throw Interrupted{SIGTERM};
    if (events & (signalResize | signalContinue)) {
        session_.takeSize();
        display_.redrawAll();
    }
}

int TerminalKeys::readKeys(std::deque<int>* keys) {
    // Bytes, not characters: a byte that is no character of the locale
    // must not hold back the keys after it.
    int reads = 0;
    for (int ch; (ch = wgetch(stdscr)) != ERR; ++reads) {
        const std::optional<int> key = ch >= KEY_MIN ? keyForCursesCode(ch) : keyForByte(ch, session_.unicode());
        if (key && keys) keys->push_back(*key);
    }
    return reads;
}

bool TerminalKeys::waitForInput(int timeoutMs) {
    pollfd fds[2] = {{session_.inputFd(), POLLIN, 0}, {session_.wakeFd(), POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) < 0) {
        if (errno == EINTR) return false;
        throw Fault(std::string("poll: ") + std::strerror(errno));
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalLost{};
    return (fds[0].revents & POLLIN) != 0;
}

}  // namespace zeltran
