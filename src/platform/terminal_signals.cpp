#include "platform/terminal_signals.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "numbers/fault.hpp"

namespace zeltran {
namespace {

// Everything the handlers touch: fixed storage, lock-free atomics.
int wakeRead = -1;
int wakeWrite = -1;
std::atomic<unsigned> pending{0};
std::atomic<bool> relayInstalled{false};

struct Relayed {
    int signal;
    unsigned event;
    struct sigaction previous;
};
Relayed relayed[] = {
    {SIGINT, signalInterrupt, {}}, {SIGTERM, signalTerminate, {}}, {SIGHUP, signalHangUp, {}},
    {SIGTSTP, signalSuspend, {}},  {SIGCONT, signalContinue, {}},  {SIGWINCH, signalResize, {}},
};

// Every other signal whose default action ends the process and that a
// handler can catch; the real-time ones are added when the relay starts.
constexpr int fatalSignals[] = {SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,
                                SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                                SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};
// Indexed by signal; `caught` is set before a handler can run.
struct sigaction fatalPrevious[NSIG] {};
bool caught[NSIG]{};

struct Emergency {
    std::atomic<bool> armed{false};
    int outputFd = -1;
    int modeFd = -1;
    termios mode{};
    char reset[256]{};
    std::size_t length = 0;
};
Emergency emergency;

void relaySignal(int sig) {
    const int savedErrno = errno;
    // Continued before a Ctrl-Z was acted on: the process was stopped all
    // the same (with its job, or by SIGTTOU for changing the terminal mode
    // while the shell had it), and stopping once more would leave it
    // stopped with nobody to continue it.
    if (sig == SIGCONT) pending.fetch_and(~unsigned{signalSuspend});
    for (const Relayed& r : relayed)
        if (r.signal == sig) pending.fetch_or(r.event);
    const char byte = 0;
    // A full pipe already holds a wake-up.
    if (write(wakeWrite, &byte, 1) < 0) {}
    errno = savedErrno;
}

void restoreAndGoOn(int sig, siginfo_t* info, void*) {
    // The process's own write to a closed pipe or past the file-size limit
    // (ulimit -f): the write fails with EPIPE or EFBIG, and the code that
    // wrote answers that as a fault. Only one sent from outside ends the run.
    const bool ownWrite = info != nullptr && info->si_code == SI_USER && info->si_pid == getpid();
    if ((sig == SIGPIPE || sig == SIGXFSZ) && ownWrite) return;
    if (emergency.armed.exchange(false)) {
        if (write(emergency.outputFd, emergency.reset, emergency.length) < 0) {}
        tcsetattr(emergency.modeFd, TCSANOW, &emergency.mode);
    }
    if (sig > 0 && sig < NSIG && caught[sig]) sigaction(sig, &fatalPrevious[sig], nullptr);
    // A fault re-runs its instruction on return and meets the old action;
    // any other signal, sent or typed (Ctrl-\ sends SIGQUIT), must be raised again.
    const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    if (!fault || info == nullptr || info->si_code <= 0) raise(sig);
}

struct sigaction actionFor(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return action;
}

}  // namespace

SignalRelay::SignalRelay() {
    if (relayInstalled.exchange(true)) throw Fault("one signal relay at a time");
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        relayInstalled = false;
        throw Fault(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    pending = 0;

    const struct sigaction relay = actionFor(relaySignal);
    for (Relayed& r : relayed) sigaction(r.signal, &relay, &r.previous);

    struct sigaction restore {};
    restore.sa_sigaction = restoreAndGoOn;
    sigemptyset(&restore.sa_mask);
    // The shell's mode goes back from the background too.
    sigaddset(&restore.sa_mask, SIGTTOU);
    restore.sa_flags = SA_SIGINFO;
    const auto catchFatal = [&restore](int sig) {
        if (sig <= 0 || sig >= NSIG || caught[sig] || sigaction(sig, nullptr, &fatalPrevious[sig]) != 0) return;
        // Ignored by whoever started the program (nohup, a background job
        // without job control): it stays ignored.
        if (!(fatalPrevious[sig].sa_flags & SA_SIGINFO) && fatalPrevious[sig].sa_handler == SIG_IGN) return;
        caught[sig] = true;
        sigaction(sig, &restore, nullptr);
    };
    for (const int sig : fatalSignals) catchFatal(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) catchFatal(sig);
}

SignalRelay::~SignalRelay() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!caught[sig]) continue;
        sigaction(sig, &fatalPrevious[sig], nullptr);
        caught[sig] = false;
    }
    for (const Relayed& r : relayed) {
        // The run has ended and chosen its status; the hang-up of a terminal
        // closing behind it comes late and must not change that status.
        if (r.signal == SIGHUP && r.previous.sa_handler == SIG_DFL) {
            const struct sigaction ignore = actionFor(SIG_IGN);
            sigaction(SIGHUP, &ignore, nullptr);
            continue;
        }
        sigaction(r.signal, &r.previous, nullptr);
    }
    close(wakeRead);
    close(wakeWrite);
    wakeRead = wakeWrite = -1;
    relayInstalled = false;
}

int SignalRelay::wakeFd() const { return wakeRead; }

unsigned SignalRelay::take() {
    // Empty the pipe before taking the bits: a signal in between leaves a
    // byte behind and only costs one more wake-up.
    char buffer[64];
    while (read(wakeRead, buffer, sizeof buffer) > 0) {}
    return pending.exchange(0);
}

bool SignalRelay::endingPending() {
    char buffer[64];
    while (read(wakeRead, buffer, sizeof buffer) > 0) {}
    return (pending.load() & (signalInterrupt | signalTerminate | signalHangUp)) != 0;
}

void SignalRelay::stopSelf() {
    // The same when a continue came while the screen was being put away.
    if (pending.load() & signalContinue) return;
    const struct sigaction stop = actionFor(SIG_DFL);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

void armEmergencyRestore(int outputFd, int modeFd, const termios& mode, std::string_view reset) {
    emergency.armed = false;
    emergency.outputFd = outputFd;
    emergency.modeFd = modeFd;
    emergency.mode = mode;
    emergency.length = std::min(reset.size(), sizeof emergency.reset);
    std::copy_n(reset.data(), emergency.length, emergency.reset);
    emergency.armed = true;
}

void disarmEmergencyRestore() { emergency.armed = false; }

}  // namespace zeltran
