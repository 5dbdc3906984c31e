#include "platform/results_file_system.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace zeltran {
namespace {

// Another save held the file past the wait: a device fault to try again.
constexpr FaultCode fileBusy = deviceIoError;

[[noreturn]] void fail(FaultCode code) { throw OutputFault{code}; }

// "~/" starts at the user's home folder, as in a shell; nothing else in a
// name is read. Without a home folder the name stands as typed.
std::string inHome(const std::string& name) {
    const char* home = std::getenv("HOME");
    if (!name.starts_with("~/") || home == nullptr || *home == '\0') return name;
    return home + name.substr(1);
}

struct Opened {
    int fd;
    bool created;  // by this save: a failure takes the file away again
};

int openFile(const std::string& name, int flags) {
    int fd;
    // O_NONBLOCK: a FIFO named like a results file must not hang the program.
    do fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

Opened openForAppend(const std::string& name) {
    int fd = openFile(name, 0);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = openFile(name, O_CREAT | O_EXCL);
        created = fd >= 0;
        // Made by someone else meanwhile, or a link to a missing file.
        if (fd < 0 && errno == EEXIST) fd = openFile(name, O_CREAT);
    }
    if (fd < 0) fail(resultsFileFaultCode(errno));

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        fail(resultsFileFaultCode(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(pathFileAccessError);
    }
    return {fd, created};
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool stillNamed(int fd, const std::string& name) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && sameFile(held, named);
}

// Puts the file back as it was before this append, then reports the fault.
// A file this save created goes again, as long as the name is still it.
[[noreturn]] void undoAndFail(const Opened& opened, const std::string& name, off_t oldLength, int error) {
    while (::ftruncate(opened.fd, oldLength) != 0 && errno == EINTR) {}
    if (opened.created && stillNamed(opened.fd, name)) ::unlink(name.c_str());
    ::close(opened.fd);
    fail(resultsFileFaultCode(error));
}

// Whether the file held open for appending ends with `bytes`, read through
// a second opening of the same file; a file that cannot be read does not.
bool endsWith(int held, const std::string& name, off_t length, std::string_view bytes) {
    if (static_cast<std::uint64_t>(length) < bytes.size()) return false;
    int fd;
    do fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat heldStat {};
    struct stat readStat {};
    bool same = ::fstat(held, &heldStat) == 0 && ::fstat(fd, &readStat) == 0 && sameFile(heldStat, readStat);
    std::string tail(bytes.size(), '\0');
    std::size_t got = 0;
    const off_t start = length - static_cast<off_t>(bytes.size());
    while (same && got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, start + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        same = n > 0;
        if (same) got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return same && tail == bytes;
}

// Under the lock: no other save can write between taking the length and
// cutting back to it, or between reading the file's end and writing.
// Whether it wrote.
bool writeLocked(const Opened& opened, const std::string& name, std::string_view bytes, bool unlessAtEnd) {
    const int fd = opened.fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) undoAndFail(opened, name, 0, errno);
    const off_t oldLength = st.st_size;
    if (unlessAtEnd && endsWith(fd, name, oldLength, bytes)) {
        ::close(fd);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            undoAndFail(opened, name, oldLength, errno);
        }
        if (n == 0) undoAndFail(opened, name, oldLength, EIO);  // no progress: never loop on it
        written += static_cast<std::size_t>(n);
    }
    // Space the file system only finds short of on the way to the disk
    // shows up here; the report is then taken back like any failed write.
    if (::fsync(fd) != 0 && errno != EINVAL) undoAndFail(opened, name, oldLength, errno);
    // After a good fsync the report is on the disk: a failing close cannot
    // take it back, and calling it a fault would save it twice on a retry.
    // Closing also lets the next save have the lock.
    ::close(fd);
    return true;
}

}  // namespace

FaultCode resultsFileFaultCode(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return pathNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return permissionDenied;
        case ENAMETOOLONG:
        case EINVAL: return badFileName;
        case EISDIR:
        case ENXIO:  // a special file with nothing behind it
            return pathFileAccessError;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return diskFull;
        default:  // EIO, EMFILE, ENFILE and anything else
            return deviceIoError;
    }
}

void ResultsFileSystem::append(const std::string& typedName, std::string_view bytes) { save(typedName, bytes, false); }

bool ResultsFileSystem::appendUnlessAtEnd(const std::string& typedName, std::string_view bytes) {
    return save(typedName, bytes, true);
}

// Another run holds the lock only while it appends one report, so the
// wait is short: it tries again in growing steps up to the deadline, each
// step a poll on the signal pipe, so that Ctrl-C, SIGTERM or a hang-up ends
// the wait at once.
bool ResultsFileSystem::waitForLock(int fd) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + lockWait_;
    auto step = std::chrono::milliseconds(5);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here: go on without
        const auto now = Steady::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd wake{wakeFd_, POLLIN, 0};
        const bool watched = wakeFd_ >= 0 && signalled_;
        if (::poll(&wake, watched ? 1 : 0, static_cast<int>(std::min(step, left).count())) > 0 && watched) {
            try {
                signalled_();
            } catch (...) {
                ::close(fd);
                throw;
            }
        }
        step = std::min(step * 2, std::chrono::milliseconds(100));
    }
}

bool ResultsFileSystem::save(const std::string& typedName, std::string_view bytes, bool unlessAtEnd) {
    const std::string name = inHome(typedName);
    // A name that ends in a folder names no file.
    if (name.empty() || name.back() == '/') fail(badFileName);

    // A file that another run's failed save took away while this one waited
    // for it is opened again, by its name.
    for (int attempt = 0;; ++attempt) {
        const Opened opened = openForAppend(name);
        if (!waitForLock(opened.fd)) {
            ::close(opened.fd);
            fail(fileBusy);
        }
        if (attempt < 2 && !stillNamed(opened.fd, name)) {
            ::close(opened.fd);
            continue;
        }
        return writeLocked(opened, name, bytes, unlessAtEnd);
    }
}

}  // namespace zeltran
