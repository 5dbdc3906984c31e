#include "platform/cups_printer.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include "platform/terminal_signals.hpp"

namespace zeltran {

// The few parts of libcups's interface used here, as its headers declare them.
namespace cups {

struct Option {
    char* name;
    char* value;
};

struct Dest {
    char* name;
    char* instance;
    int isDefault;
    int numOptions;
    Option* options;
};

struct Http;
struct DestInfo;
using IppStatus = int;   // ipp_status_t
using HttpStatus = int;  // http_status_t

Http* const httpDefault = nullptr;  // CUPS_HTTP_DEFAULT
constexpr const char* formatText = "text/plain";
constexpr HttpStatus httpContinue = 100;
// Below this an IPP status is one of the successful-ok codes.
constexpr IppStatus firstFailureStatus = 0x0100;

using PasswordCallback = const char* (*)(const char* prompt, Http* http, const char* method, const char* resource,
                                         void* userData);

}  // namespace cups

struct CupsPrinter::Library {
    void* handle = nullptr;
    cups::Dest* (*getNamedDest)(cups::Http*, const char*, const char*) = nullptr;
    void (*freeDests)(int, cups::Dest*) = nullptr;
    cups::DestInfo* (*copyDestInfo)(cups::Http*, cups::Dest*) = nullptr;
    void (*freeDestInfo)(cups::DestInfo*) = nullptr;
    cups::IppStatus (*createDestJob)(cups::Http*, cups::Dest*, cups::DestInfo*, int*, const char*, int,
                                     cups::Option*) = nullptr;
    cups::HttpStatus (*startDestDocument)(cups::Http*, cups::Dest*, cups::DestInfo*, int, const char*, const char*,
                                          int, cups::Option*, int) = nullptr;
    cups::HttpStatus (*writeRequestData)(cups::Http*, const char*, std::size_t) = nullptr;
    cups::IppStatus (*finishDestDocument)(cups::Http*, cups::Dest*, cups::DestInfo*) = nullptr;
    cups::IppStatus (*cancelDestJob)(cups::Http*, cups::Dest*, int) = nullptr;
    void (*setPasswordCB2)(cups::PasswordCallback, void*) = nullptr;
};

namespace {

constexpr const char* jobTitle = "ZELTRAN race report";

template <typename Function>
bool bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

// No password is ever asked on the terminal: the request fails instead.
const char* noPassword(const char*, cups::Http*, const char*, const char*, void*) { return nullptr; }

std::string_view optionValue(const cups::Dest& dest, std::string_view name) {
    for (int i = 0; i < dest.numOptions; ++i) {
        const cups::Option& option = dest.options[i];
        if (option.name != nullptr && option.value != nullptr && name == option.name) return option.value;
    }
    return {};
}

// The destination and its details, freed on every way out.
struct DestHold {
    const CupsPrinter::Library& cups;
    cups::Dest* dest = nullptr;
    cups::DestInfo* info = nullptr;
    ~DestHold() {
        if (info != nullptr) cups.freeDestInfo(info);
        if (dest != nullptr) cups.freeDests(1, dest);
    }
};

// The child's way of telling how a request went: its exit status.
constexpr int noPrinterStatus = 1;

int exitStatusFor(FaultCode code) { return code == noPrinterFault ? noPrinterStatus : code; }

FaultCode faultForExit(int status) {
    if (!WIFEXITED(status)) return noPrinterFault;
    const int code = WEXITSTATUS(status);
    return code == deviceFault || code == outOfPaper || code == 0 ? static_cast<FaultCode>(code) : noPrinterFault;
}

// The child talks to the print service and nothing else: the terminal and
// the run's signals stay with the program, and Ctrl-Z does not stop it.
void becomeServiceChild() {
    disarmEmergencyRestore();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCONT, SIGWINCH, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                          SIGABRT})
        ::sigaction(sig, &standard, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // SIGPIPE: a scheduler that went away must not end the child silently.
    for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) ::sigaction(sig, &ignore, nullptr);
}

cups::Dest* defaultDestination(const CupsPrinter::Library& cups) {
    // NULL both when nothing is the default and when no scheduler answers.
    cups::Dest* dest = cups.getNamedDest(cups::httpDefault, nullptr, nullptr);
    if (dest == nullptr) throw OutputFault{noPrinterFault};
    return dest;
}

void throwIfNotReady(const cups::Dest& dest) {
    const std::optional<FaultCode> fault =
        cupsDestinationFault(optionValue(dest, "printer-state"), optionValue(dest, "printer-state-reasons"),
                             optionValue(dest, "printer-is-accepting-jobs"));
    if (fault) throw OutputFault{*fault};
}

// The whole job, as one request after another.
void sendJob(const CupsPrinter::Library& cups, const std::string& job, const std::function<void()>& progress) {
    DestHold hold{cups};
    hold.dest = defaultDestination(cups);
    throwIfNotReady(*hold.dest);
    progress();
    hold.info = cups.copyDestInfo(cups::httpDefault, hold.dest);
    if (hold.info == nullptr) throw OutputFault{deviceFault};
    progress();

    int jobId = 0;
    const cups::IppStatus created =
        cups.createDestJob(cups::httpDefault, hold.dest, hold.info, &jobId, jobTitle, 0, nullptr);
    if (created >= cups::firstFailureStatus || jobId <= 0) {
        if (jobId > 0) cups.cancelDestJob(cups::httpDefault, hold.dest, jobId);
        throw OutputFault{deviceFault};
    }
    progress();

    const bool started = cups.startDestDocument(cups::httpDefault, hold.dest, hold.info, jobId, jobTitle,
                                                cups::formatText, 0, nullptr, 1) == cups::httpContinue;
    progress();
    const bool written =
        started && cups.writeRequestData(cups::httpDefault, job.data(), job.size()) == cups::httpContinue;
    progress();
    // Finishing reads the answer even of a document cut short, which frees
    // the connection for the cancel.
    const bool finished =
        started && cups.finishDestDocument(cups::httpDefault, hold.dest, hold.info) < cups::firstFailureStatus;
    if (!written || !finished) {
        // A half-sent job would come out later, on top of the retry.
        cups.cancelDestJob(cups::httpDefault, hold.dest, jobId);
        throw OutputFault{deviceFault};
    }
}

}  // namespace

std::optional<FaultCode> cupsDestinationFault(std::string_view state, std::string_view reasons,
                                              std::string_view accepting) {
    // A stopped queue holds its jobs; the reasons say why, but a backend's
    // reasons can outlive the trouble, so they count only while stopped.
    if (state == "5") {
        while (!reasons.empty()) {
            const std::size_t comma = reasons.find(',');
            const std::string_view reason = reasons.substr(0, comma);
            if (reason.starts_with("media-empty") || reason.starts_with("media-needed")) return outOfPaper;
            reasons = comma == std::string_view::npos ? std::string_view{} : reasons.substr(comma + 1);
        }
        return deviceFault;
    }
    if (accepting == "false") return deviceFault;
    return std::nullopt;
}

CupsPrinter::CupsPrinter(std::string libraryName, std::chrono::milliseconds requestWait)
    : libraryName_(std::move(libraryName)), requestWait_(requestWait) {}

void CupsPrinter::giveUpWhen(int wakeFd, std::function<bool()> ending) {
    wakeFd_ = wakeFd;
    ending_ = std::move(ending);
}

// libcups stays loaded: its per-thread state is freed by its own code at
// thread exit, which must still be there then.
CupsPrinter::~CupsPrinter() = default;

const CupsPrinter::Library& CupsPrinter::library() {
    if (library_) return *library_;
    void* handle = ::dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw OutputFault{noPrinterFault};
    auto lib = std::make_unique<Library>();
    lib->handle = handle;
    const bool complete = bind(handle, "cupsGetNamedDest", lib->getNamedDest) &&
                          bind(handle, "cupsFreeDests", lib->freeDests) &&
                          bind(handle, "cupsCopyDestInfo", lib->copyDestInfo) &&
                          bind(handle, "cupsFreeDestInfo", lib->freeDestInfo) &&
                          bind(handle, "cupsCreateDestJob", lib->createDestJob) &&
                          bind(handle, "cupsStartDestDocument", lib->startDestDocument) &&
                          bind(handle, "cupsWriteRequestData", lib->writeRequestData) &&
                          bind(handle, "cupsFinishDestDocument", lib->finishDestDocument) &&
                          bind(handle, "cupsCancelDestJob", lib->cancelDestJob) &&
                          bind(handle, "cupsSetPasswordCB2", lib->setPasswordCB2);
    if (!complete) {
        ::dlclose(handle);
        throw OutputFault{noPrinterFault};
    }
    lib->setPasswordCB2(noPassword, nullptr);
    library_ = std::move(lib);
    return *library_;
}

void CupsPrinter::inChild(const std::function<FaultCode(const std::function<void()>& progress)>& work) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw OutputFault{deviceFault};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw OutputFault{deviceFault};
    }
    if (pid == 0) {
        ::close(fds[0]);
        becomeServiceChild();
        const FaultCode code = work([&] {
            if (::write(fds[1], "+", 1) < 0) {
            }
        });
        ::_exit(exitStatusFor(code));
    }
    ::close(fds[1]);

    using Steady = std::chrono::steady_clock;
    Steady::time_point deadline = Steady::now() + requestWait_;
    bool givenUp = false;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) {
            givenUp = true;
            break;
        }
        pollfd waits[2] = {{fds[0], POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(waits, wakeFd_ >= 0 ? 2 : 1, static_cast<int>(left)) < 0) {
            if (errno == EINTR) continue;
            givenUp = true;
            break;
        }
        if (wakeFd_ >= 0 && waits[1].revents != 0 && ending_ && ending_()) {
            givenUp = true;
            break;
        }
        if (waits[0].revents == 0) continue;
        char progress[16];
        const ssize_t n = ::read(fds[0], progress, sizeof progress);
        if (n > 0) deadline = Steady::now() + requestWait_;
        else if (n == 0 || errno != EINTR) break;  // the child is done
    }
    ::close(fds[0]);
    if (givenUp) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const FaultCode code = givenUp ? noPrinterFault : faultForExit(status);
    if (code != 0) throw OutputFault{code};
}

void CupsPrinter::begin() {
    job_.clear();
    const Library& cups = library();
    inChild([&](const std::function<void()>&) -> FaultCode {
        try {
            DestHold hold{cups};
            hold.dest = defaultDestination(cups);
            throwIfNotReady(*hold.dest);
            return 0;
        } catch (const OutputFault& fault) {
            return fault.code;
        }
    });
}

void CupsPrinter::writeLine(std::string_view text) { job_.append(text).append("\r\n"); }

void CupsPrinter::end() {
    const Library& cups = library();
    inChild([&](const std::function<void()>& progress) -> FaultCode {
        try {
            sendJob(cups, job_, progress);
            return 0;
        } catch (const OutputFault& fault) {
            return fault.code;
        }
    });
    job_.clear();
}

}  // namespace zeltran
