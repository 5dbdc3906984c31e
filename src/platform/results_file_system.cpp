#include "platform/results_file_system.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeltran {
namespace {

constexpr FaultCode badFileName = 64;
constexpr FaultCode pathAccessError = 75;

[[noreturn]] void fail(FaultCode code) { throw OutputFault{code}; }

// Puts the file back as it was before this append, then reports the fault.
[[noreturn]] void undoAndFail(int fd, off_t oldLength, int error) {
    while (::ftruncate(fd, oldLength) != 0 && errno == EINTR) {
    }
    ::close(fd);
    fail(resultsFileFaultCode(error));
}

}  // namespace

FaultCode resultsFileFaultCode(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return 76;
    case EACCES:
    case EPERM:
    case EROFS:
        return 70;
    case ENAMETOOLONG:
    case EINVAL:
        return badFileName;
    case EISDIR:
    case ENXIO:  // a special file with nothing behind it
        return pathAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 61;
    default:  // EIO, EMFILE, ENFILE and anything else
        return 57;
    }
}

void ResultsFileSystem::append(const std::string& name, std::string_view bytes) {
    // A name that ends in a folder names no file.
    if (name.empty() || name.back() == '/') fail(badFileName);

    int fd;
    // O_NONBLOCK: a FIFO named like a results file must not hang the program.
    do fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(resultsFileFaultCode(errno));

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        fail(resultsFileFaultCode(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(pathAccessError);
    }

    const off_t oldLength = st.st_size;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            undoAndFail(fd, oldLength, errno);
        }
        if (n == 0) undoAndFail(fd, oldLength, EIO);  // no progress: never loop on it
        written += static_cast<std::size_t>(n);
    }
    // Space the file system only finds short of on the way to the disk
    // shows up here; the report is then taken back like any failed write.
    if (::fsync(fd) != 0 && errno != EINVAL) undoAndFail(fd, oldLength, errno);
    // After a good fsync the report is on the disk: a failing close cannot
    // take it back, and calling it a fault would save it twice on a retry.
    ::close(fd);
}

}  // namespace zeltran
