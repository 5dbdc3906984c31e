#include "platform/journal_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/user_folders.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;

// Far more than the answers of a long card; a file this big is something else.
constexpr off_t largestJournal = off_t{16} * 1024 * 1024;
// Twice the results of the simulator's 100,000 races (32 MB).
constexpr off_t largestResultsFile = off_t{64} * 1024 * 1024;

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool isPlainFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file, for the open file description: a lock of another run
// (or of another open in this one) is refused, and it goes away with the
// last descriptor of the open. A file system without locks gives none.
bool hold(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result;
    do result = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (result < 0 && errno == EINTR);
    if (result == 0 || (errno != EAGAIN && errno != EACCES)) return true;
    errno = EWOULDBLOCK;
    return false;
}

// The name still leads to the open file: it was not replaced meanwhile.
bool stillNamed(int fd, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// What can be known before the file is made: no file of that name, and a
// folder this user may make files in.
bool canMake(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT) return false;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::unique_ptr<JournalFile> JournalFile::create(const fs::path& path, std::string header) {
    if (!canMake(path)) return nullptr;
    return std::unique_ptr<JournalFile>(
        new JournalFile([path](int attempt) { return attempt == 1 ? path : fs::path(); }, std::move(header)));
}

bool JournalFile::make() {
    for (int attempt = 1;; ++attempt) {
        fs::path path = names_(attempt);
        if (path.empty()) return false;
        const int fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        // Made a moment ago: only a run that found it in that moment holds it,
        // and that one finds nothing to go on with.
        if (!hold(fd)) {
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        fd_ = fd;
        path_ = std::move(path);
        return true;
    }
}

std::unique_ptr<JournalFile> JournalFile::openToAppend(const fs::path& given) {
    // Through a symbolic link, the file it leads to: lines set aside then
    // replace that file, and the link still leads to the journal.
    std::error_code error;
    fs::path path = fs::canonical(given, error);
    if (error) path = given;
    // Another run that sets lines aside puts a new file in the old one's
    // place while it holds the old one: the old one held is no journal.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = openRetrying(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return nullptr;
        if (!isPlainFile(fd)) {
            ::close(fd);
            errno = EINVAL;
            return nullptr;
        }
        if (!hold(fd)) {
            ::close(fd);
            return nullptr;
        }
        if (stillNamed(fd, path)) return std::unique_ptr<JournalFile>(new JournalFile(fd, path));
        ::close(fd);
    }
    errno = EWOULDBLOCK;
    return nullptr;
}

JournalFile::~JournalFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JournalFile::append(std::string_view lines) {
    if (stopped_) return;
    const bool firstLines = fd_ < 0;
    std::string withHeader;
    if (firstLines) {
        if (!make()) {
            error_ = errno;
            stop();
            return;
        }
        withHeader = std::move(header_) + std::string(lines);
        lines = withHeader;
    }
    struct stat before {};
    const bool measured = ::fstat(fd_, &before) == 0;
    // EINVAL: a file system that cannot sync; the write itself went through.
    if (writeAll(fd_, lines) && (::fdatasync(fd_) == 0 || errno == EINVAL)) return;
    error_ = errno;
    if (firstLines) {
        // A journal that never held a line is no journal.
        ::unlink(path_.c_str());
        path_.clear();
    } else if (measured) {
        // A full disk takes part of the lines: without them the journal
        // ends on a whole line, as after any answer.
        while (::ftruncate(fd_, before.st_size) != 0 && errno == EINTR) {}
    }
    stop();
}

void JournalFile::stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    stopped_ = true;
}

std::optional<fs::path> journalFolder(const char* xdgStateHome, const char* home) {
    return userFolder(xdgStateHome, home, ".local/state");
}

std::string journalName(const std::tm& startedAt, int attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d", startedAt.tm_year + 1900, startedAt.tm_mon + 1,
                  startedAt.tm_mday, startedAt.tm_hour, startedAt.tm_min, startedAt.tm_sec);
    std::string text = name;
    if (attempt > 1) text += "-" + std::to_string(attempt);
    return text + ".journal";
}

std::unique_ptr<JournalFile> createRunJournal(const fs::path& folder, std::time_t startedAt, std::string header) {
    if (!makePrivateFolder(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0) return nullptr;
    std::tm local{};
    if (!::localtime_r(&startedAt, &local)) return nullptr;
    const auto names = [folder, local](int attempt) {
        return attempt <= 100 ? folder / journalName(local, attempt) : fs::path();
    };
    return std::unique_ptr<JournalFile>(new JournalFile(names, std::move(header)));
}

std::vector<fs::path> journalsNewestFirst(const fs::path& folder) {
    struct Found {
        fs::path path;
        fs::file_time_type written;
    };
    std::vector<Found> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (entry.path().extension() != ".journal" || !entry.is_regular_file(entryError)) continue;
        const fs::file_time_type written = entry.last_write_time(entryError);
        if (!entryError) found.push_back({entry.path(), written});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    std::vector<fs::path> paths;
    for (Found& f : found) paths.push_back(std::move(f.path));
    return paths;
}

namespace {

// A plain file's bytes, at most `most` of them; nothing more than `largest`
// bytes is read at all, and `tooLarge` says why.
FileRead readPlainFile(const fs::path& path, std::optional<off_t> largest, std::size_t most,
                       const char* tooLarge = "") {
    // No wait on a pipe or a device given in its place.
    const int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, std::strerror(errno)};
    FileRead read;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        read.error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        read.error = "not a plain file";
    } else if (largest && st.st_size > *largest) {
        read.error = tooLarge;
    } else {
        std::string bytes;
        // Read into place at once: a string grown read by read would hold
        // up to twice the file, and three times it while it moves.
        bytes.reserve(std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), most));
        char buffer[65536];
        while (bytes.size() < most) {
            const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, most - bytes.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) read.error = std::strerror(errno);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        if (read.error.empty()) read.bytes = std::move(bytes);
    }
    ::close(fd);
    return read;
}

}  // namespace

FileRead readJournalFile(const fs::path& path) {
    return readPlainFile(path, largestJournal, SIZE_MAX, "too large for a card journal");
}

FileRead readResultsFile(const fs::path& path) {
    return readPlainFile(path, largestResultsFile, SIZE_MAX, "too large for a results file (over 64 MB)");
}

FileRead readFileStart(const fs::path& path, std::size_t most) { return readPlainFile(path, std::nullopt, most); }

bool JournalFile::replaceTail(std::size_t keep, std::string_view tail) {
    if (fd_ < 0) return false;
    // A new file in the place of one name would leave the others as they
    // were, a journal that looks whole and is not.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    if (st.st_nlink > 1) {
        errno = EMLINK;
        return false;
    }
    const FileRead old = readJournalFile(path_);
    if (!old.bytes || old.bytes->size() < keep) {
        errno = EINVAL;
        return false;
    }
    fs::path replacement = path_;
    replacement += ".new";
    ::unlink(replacement.c_str());  // left by a crash in this very step
    const int fd = openRetrying(replacement.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Held before it has the journal's name, so that no other run takes it.
    const bool written = hold(fd) && writeAll(fd, std::string_view(*old.bytes).substr(0, keep)) && writeAll(fd, tail) &&
                         (::fdatasync(fd) == 0 || errno == EINVAL);
    if (!written || ::rename(replacement.c_str(), path_.c_str()) != 0) {
        const int why = errno;
        ::close(fd);
        ::unlink(replacement.c_str());
        errno = why;
        return false;
    }
    ::close(fd_);
    fd_ = fd;
    return true;
}

bool journalInUse(const fs::path& path) {
    const int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Asks without taking a lock, so that asking never keeps a run out.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace zeltran
