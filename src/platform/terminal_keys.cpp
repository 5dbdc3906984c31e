#include "platform/terminal_keys.hpp"

#include <curses.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <system_error>

#include "platform/curses_display.hpp"
#include "platform/terminal_errors.hpp"
#include "platform/terminal_key_map.hpp"
#include "platform/terminal_session.hpp"

namespace zeltran {
namespace {

// A terminal that keeps reporting input and gives none is at its end.
constexpr int maxEmptyWakes = 3;

}  // namespace

TerminalKeys::TerminalKeys(TerminalSession& session, CursesDisplay& display, Clock& clock)
    : session_(session), display_(display), clock_(clock) {}

void TerminalKeys::waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) {
    const std::size_t before = keys.size();
    bool inputReady = false;
    for (;;) {
        takeSignals();
        const bool fits = display_.fits();
        const int reads = readKeys(fits ? &keys : nullptr);
        if (reads > 0) {
            emptyWakes_ = 0;
        } else if (inputReady && ++emptyWakes_ >= maxEmptyWakes) {
            throw TerminalLost{};
        }
        int timeoutMs = -1;
        if (fits) {
            if (keys.size() > before) return;
            if (deadlineMs) {
                const std::int64_t left = *deadlineMs - clock_.nowMs();
                if (left <= 0) return;
                timeoutMs = static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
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
    int reads = 0;
    wint_t ch = 0;
    for (int status; (status = wget_wch(stdscr, &ch)) != ERR; ++reads) {
        const std::optional<int> key =
            status == KEY_CODE_YES ? keyForCursesCode(static_cast<int>(ch)) : keyForCharacter(ch);
        if (key && keys) keys->push_back(*key);
    }
    return reads;
}

bool TerminalKeys::waitForInput(int timeoutMs) {
    pollfd fds[2] = {{session_.inputFd(), POLLIN, 0}, {session_.wakeFd(), POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) < 0) {
        if (errno == EINTR) return false;
        throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalLost{};
    return (fds[0].revents & POLLIN) != 0;
}

}  // namespace zeltran
