#include "platform/cups_printer.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <thread>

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
struct Ipp;
struct IppAttribute;
using IppStatus = int;     // ipp_status_t
using HttpStatus = int;    // http_status_t
using IppTag = int;        // ipp_tag_t
using IppOperation = int;  // ipp_op_t

Http* const httpDefault = nullptr;  // CUPS_HTTP_DEFAULT
constexpr const char* formatText = "text/plain";
constexpr HttpStatus httpContinue = 100;
// Below this an IPP status is one of the successful-ok codes.
constexpr IppStatus firstFailureStatus = 0x0100;
constexpr IppStatus notFound = 0x0406;
constexpr IppOperation getJobAttributes = 0x0009;
constexpr IppTag operationGroup = 0x01;
constexpr IppTag enumTag = 0x23;
constexpr IppTag nameTag = 0x42;
constexpr IppTag keywordTag = 0x44;
constexpr IppTag uriTag = 0x45;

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
    cups::HttpStatus (*startDestDocument)(cups::Http*, cups::Dest*, cups::DestInfo*, int, const char*, const char*, int,
                                          cups::Option*, int) = nullptr;
    cups::HttpStatus (*writeRequestData)(cups::Http*, const char*, std::size_t) = nullptr;
    cups::IppStatus (*finishDestDocument)(cups::Http*, cups::Dest*, cups::DestInfo*) = nullptr;
    cups::IppStatus (*cancelDestJob)(cups::Http*, cups::Dest*, int) = nullptr;
    void (*setPasswordCB2)(cups::PasswordCallback, void*) = nullptr;
    const char* (*user)() = nullptr;
    cups::Ipp* (*newRequest)(cups::IppOperation) = nullptr;
    cups::IppAttribute* (*addString)(cups::Ipp*, cups::IppTag, cups::IppTag, const char*, const char*,
                                     const char*) = nullptr;
    cups::Ipp* (*doRequest)(cups::Http*, cups::Ipp*, const char*) = nullptr;
    cups::IppStatus (*lastError)() = nullptr;
    cups::IppAttribute* (*findAttribute)(cups::Ipp*, const char*, cups::IppTag) = nullptr;
    int (*getInteger)(cups::IppAttribute*, int) = nullptr;
    void (*deleteIpp)(cups::Ipp*) = nullptr;
};

// Its words: '+' a request answered, '!' the job taken, and '=' the
// printer's reasons behind a fault up to a line feed.
class CupsPrinter::Link {
public:
    explicit Link(int fd) : fd_(fd) {}
    void progress() const { say("+"); }
    void accepted() const { say("!"); }
    void faultReasons(std::string_view reasons) const {
        std::string words = "=";
        for (const char c : reasons)
            if (c != '\n') words += c;
        say(words + "\n");
    }

private:
    void say(std::string_view words) const {
        while (!words.empty()) {
            const ssize_t n = ::write(fd_, words.data(), words.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            words.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    int fd_;
};

namespace {

constexpr const char* jobTitle = "ZELTRAN race report";

// IPP job-state values.
constexpr int jobCanceled = 7;
constexpr int jobAborted = 8;
constexpr int jobCompleted = 9;

// While a taken job is followed, its state is asked after these pauses,
// the first short: a job on a local queue is done in about 0.1 s.
constexpr std::chrono::milliseconds firstFollowPause{20};
constexpr std::chrono::milliseconds longestFollowPause{200};
// What the child may take beyond `followWait` for its last requests.
constexpr std::chrono::milliseconds followGrace{1000};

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

// Takes the first reason off a printer-state-reasons list.
std::string_view nextReason(std::string_view& reasons) {
    const std::size_t comma = reasons.find(',');
    const std::string_view reason = reasons.substr(0, comma);
    reasons = comma == std::string_view::npos ? std::string_view{} : reasons.substr(comma + 1);
    return reason;
}

bool hasReason(std::string_view reasons, std::string_view wanted) {
    while (!reasons.empty())
        if (nextReason(reasons) == wanted) return true;
    return false;
}

bool isPaperReason(std::string_view reason) {
    return reason.starts_with("media-empty") || reason.starts_with("media-needed");
}

FaultCode faultOfReason(std::string_view reason) { return isPaperReason(reason) ? outOfPaper : deviceFault; }

// Adds the reasons not in `to` yet.
void addReasons(std::string& to, std::string_view reasons) {
    while (!reasons.empty()) {
        const std::string_view reason = nextReason(reasons);
        if (reason.empty() || hasReason(to, reason)) continue;
        if (!to.empty()) to += ',';
        to += reason;
    }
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
    for (const int sig :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCONT, SIGWINCH, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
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

void throwIfNotReady(const cups::Dest& dest, const CupsPrinter::Link& link) {
    const std::string_view reasons = optionValue(dest, "printer-state-reasons");
    const std::optional<FaultCode> fault = cupsDestinationFault(optionValue(dest, "printer-state"), reasons,
                                                                optionValue(dest, "printer-is-accepting-jobs"));
    if (!fault) return;
    link.faultReasons(reasons);
    throw OutputFault{*fault};
}

// The job's job-state; nothing when the service does not say.
std::optional<int> jobState(const CupsPrinter::Library& cups, int jobId) {
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
    cups::Ipp* request = cups.newRequest(cups::getJobAttributes);
    if (request == nullptr) return std::nullopt;
    cups.addString(request, cups::operationGroup, cups::uriTag, "job-uri", nullptr, uri.c_str());
    cups.addString(request, cups::operationGroup, cups::nameTag, "requesting-user-name", nullptr, cups.user());
    cups.addString(request, cups::operationGroup, cups::keywordTag, "requested-attributes", nullptr, "job-state");
    cups::Ipp* response = cups.doRequest(cups::httpDefault, request, "/jobs/");  // frees the request
    std::optional<int> state;
    if (cups.lastError() < cups::firstFailureStatus && response != nullptr) {
        if (cups::IppAttribute* attribute = cups.findAttribute(response, "job-state", cups::enumTag))
            state = cups.getInteger(attribute, 0);
    } else if (cups.lastError() == cups::notFound) {
        state = jobCompleted;  // gone from the service's history: long over
    }
    if (response != nullptr) cups.deleteIpp(response);
    return state;
}

// After the last byte is taken: the job's state and its queue's, asked
// now and then until the job is settled or `followWait` has passed. A
// service that stops answering leaves the job as taken.
void followJob(const CupsPrinter::Library& cups, const DestHold& hold, int jobId, const CupsReasonsBefore& before,
               std::chrono::milliseconds followWait, const CupsPrinter::Link& link) {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point deadline = Steady::now() + followWait;
    std::chrono::milliseconds pause = firstFollowPause;
    for (;;) {
        std::this_thread::sleep_for(std::min<Steady::duration>(pause, deadline - Steady::now()));
        pause = std::min(pause * 2, longestFollowPause);
        const std::optional<int> state = jobState(cups, jobId);
        link.progress();
        if (!state) return;
        DestHold now{cups};
        now.dest = cups.getNamedDest(cups::httpDefault, hold.dest->name, hold.dest->instance);
        link.progress();
        if (now.dest == nullptr) return;
        const std::string_view reasons = optionValue(*now.dest, "printer-state-reasons");
        const bool over = Steady::now() >= deadline;
        const CupsJobCheck check = cupsJobCheck(*state, optionValue(*now.dest, "printer-state"), reasons, before, over);
        if (check.fault) {
            // Held on a stopped queue, it would come out on top of the retry.
            cups.cancelDestJob(cups::httpDefault, hold.dest, jobId);
            link.faultReasons(reasons);
            throw OutputFault{*check.fault};
        }
        if (check.settled || over) return;
    }
}

// The whole job, as one request after another, then followed.
void sendJob(const CupsPrinter::Library& cups, const std::string& job, std::string_view faultReasons,
             std::chrono::milliseconds followWait, const CupsPrinter::Link& link) {
    DestHold hold{cups};
    hold.dest = defaultDestination(cups);
    throwIfNotReady(*hold.dest, link);
    const std::string reasonsAtSending(optionValue(*hold.dest, "printer-state-reasons"));
    link.progress();
    hold.info = cups.copyDestInfo(cups::httpDefault, hold.dest);
    if (hold.info == nullptr) throw OutputFault{deviceFault};
    link.progress();

    int jobId = 0;
    const cups::IppStatus created =
        cups.createDestJob(cups::httpDefault, hold.dest, hold.info, &jobId, jobTitle, 0, nullptr);
    if (created >= cups::firstFailureStatus || jobId <= 0) {
        if (jobId > 0) cups.cancelDestJob(cups::httpDefault, hold.dest, jobId);
        throw OutputFault{deviceFault};
    }
    link.progress();

    const bool started = cups.startDestDocument(cups::httpDefault, hold.dest, hold.info, jobId, jobTitle,
                                                cups::formatText, 0, nullptr, 1) == cups::httpContinue;
    link.progress();
    const bool written =
        started && cups.writeRequestData(cups::httpDefault, job.data(), job.size()) == cups::httpContinue;
    link.progress();
    // Finishing reads the answer even of a document cut short, which frees
    // the connection for the cancel.
    const bool finished =
        started && cups.finishDestDocument(cups::httpDefault, hold.dest, hold.info) < cups::firstFailureStatus;
    if (!written || !finished) {
        // A half-sent job would come out later, on top of the retry.
        cups.cancelDestJob(cups::httpDefault, hold.dest, jobId);
        throw OutputFault{deviceFault};
    }
    link.accepted();
    followJob(cups, hold, jobId, {reasonsAtSending, faultReasons}, followWait, link);
}

}  // namespace

std::optional<FaultCode> cupsDestinationFault(std::string_view state, std::string_view reasons,
                                              std::string_view accepting) {
    // A stopped queue holds its jobs; the reasons say why, but a backend's
    // reasons can outlive the trouble, so they count only while stopped.
    if (state == "5") {
        while (!reasons.empty())
            if (isPaperReason(nextReason(reasons))) return outOfPaper;
        return deviceFault;
    }
    if (accepting == "false") return deviceFault;
    return std::nullopt;
}

CupsJobCheck cupsJobCheck(int jobState, std::string_view printerState, std::string_view reasons,
                          const CupsReasonsBefore& before, bool followOver) {
    if (jobState == jobCompleted || jobState == jobCanceled) return {true, std::nullopt};
    // Whether the queue takes more jobs is no matter now: this one is taken.
    if (const std::optional<FaultCode> stopped = cupsDestinationFault(printerState, reasons, {}))
        return {true, stopped};
    // An error the printer reports while the job waits or prints, unless an
    // earlier job left it there: a backend's reasons can outlive its job.
    for (std::string_view rest = reasons; !rest.empty();) {
        const std::string_view reason = nextReason(rest);
        if (reason.ends_with("-error") && !hasReason(before.atSending, reason)) return {true, faultOfReason(reason)};
    }
    if (jobState == jobAborted) return {true, deviceFault};
    // The reason of a fault before, still there, is that fault again once the
    // job has had its time: a printer that was mended prints in that time,
    // whatever reason its backend left standing.
    if (followOver) {
        for (std::string_view rest = reasons; !rest.empty();) {
            const std::string_view reason = nextReason(rest);
            if ((reason.ends_with("-error") || isPaperReason(reason)) && hasReason(before.ofFaults, reason))
                return {true, faultOfReason(reason)};
        }
    }
    return {};
}

CupsPrinter::CupsPrinter(std::string libraryName, std::chrono::milliseconds requestWait,
                         std::chrono::milliseconds followWait)
    : libraryName_(std::move(libraryName)), requestWait_(requestWait), followWait_(followWait) {}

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
    const bool complete =
        bind(handle, "cupsGetNamedDest", lib->getNamedDest) && bind(handle, "cupsFreeDests", lib->freeDests) &&
        bind(handle, "cupsCopyDestInfo", lib->copyDestInfo) && bind(handle, "cupsFreeDestInfo", lib->freeDestInfo) &&
        bind(handle, "cupsCreateDestJob", lib->createDestJob) &&
        bind(handle, "cupsStartDestDocument", lib->startDestDocument) &&
        bind(handle, "cupsWriteRequestData", lib->writeRequestData) &&
        bind(handle, "cupsFinishDestDocument", lib->finishDestDocument) &&
        bind(handle, "cupsCancelDestJob", lib->cancelDestJob) &&
        bind(handle, "cupsSetPasswordCB2", lib->setPasswordCB2) && bind(handle, "cupsUser", lib->user) &&
        bind(handle, "ippNewRequest", lib->newRequest) && bind(handle, "ippAddString", lib->addString) &&
        bind(handle, "cupsDoRequest", lib->doRequest) && bind(handle, "cupsLastError", lib->lastError) &&
        bind(handle, "ippFindAttribute", lib->findAttribute) && bind(handle, "ippGetInteger", lib->getInteger) &&
        bind(handle, "ippDelete", lib->deleteIpp);
    if (!complete) {
        ::dlclose(handle);
        throw OutputFault{noPrinterFault};
    }
    lib->setPasswordCB2(noPassword, nullptr);
    library_ = std::move(lib);
    return *library_;
}

void CupsPrinter::inChild(const std::function<FaultCode(const Link& link)>& work) {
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
        ::_exit(exitStatusFor(work(Link(fds[1]))));
    }
    ::close(fds[1]);

    // Each answer gives the next request its time, until the job is taken:
    // from then on the child has its following time and no more.
    using Steady = std::chrono::steady_clock;
    Steady::time_point deadline = Steady::now() + requestWait_;
    bool taken = false;
    std::string said;  // the reasons behind a fault
    bool inReasons = false;
    enum class End { childDone, noAnswer, runEnding } end = End::childDone;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) {
            end = End::noAnswer;
            break;
        }
        pollfd waits[2] = {{fds[0], POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(waits, wakeFd_ >= 0 ? 2 : 1, static_cast<int>(left)) < 0) {
            if (errno == EINTR) continue;
            end = End::noAnswer;
            break;
        }
        if (wakeFd_ >= 0 && waits[1].revents != 0 && ending_ && ending_()) {
            end = End::runEnding;
            break;
        }
        if (waits[0].revents == 0) continue;
        char words[256];
        const ssize_t n = ::read(fds[0], words, sizeof words);
        if (n > 0) {
            bool accepted = false;
            for (const char word : std::string_view(words, static_cast<std::size_t>(n))) {
                if (inReasons) {
                    if (word == '\n')
                        inReasons = false;
                    else
                        said += word;
                } else if (word == '=') {
                    inReasons = true;
                    said.clear();
                } else if (word == '!') {
                    accepted = true;
                }
            }
            if (accepted) {
                taken = true;
                deadline = Steady::now() + followWait_ + followGrace;
            } else if (!taken) {
                deadline = Steady::now() + requestWait_;
            }
        } else if (n == 0 || errno != EINTR) {
            break;  // the child is done
        }
    }
    ::close(fds[0]);
    if (end != End::childDone) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    FaultCode code = 0;
    switch (end) {
        case End::childDone: code = faultForExit(status); break;
        case End::noAnswer:
            // A job once taken stays taken; only what came before it went unanswered.
            code = taken ? FaultCode{0} : noPrintServiceFault;
            break;
        case End::runEnding: code = noPrinterFault; break;
    }
    if (code == outOfPaper || code == deviceFault) addReasons(faultReasons_, said);
    if (code != 0) throw OutputFault{code};
}

void CupsPrinter::begin() {
    job_.clear();
    const Library& cups = library();
    inChild([&](const Link& link) -> FaultCode {
        try {
            DestHold hold{cups};
            hold.dest = defaultDestination(cups);
            throwIfNotReady(*hold.dest, link);
            return 0;
        } catch (const OutputFault& fault) {
            return fault.code;
        }
    });
}

void CupsPrinter::writeLine(std::string_view text) { job_.append(text).append("\r\n"); }

void CupsPrinter::end() {
    const Library& cups = library();
    inChild([&](const Link& link) -> FaultCode {
        try {
            sendJob(cups, job_, faultReasons_, followWait_, link);
            return 0;
        } catch (const OutputFault& fault) {
            return fault.code;
        }
    });
    job_.clear();
    // Through without a fault: what reasons stand now are left over.
    faultReasons_.clear();
}

}  // namespace zeltran
