#include "platform/model_cache_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/user_folders.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t largestRecord = 65536;

// FNV-1a: a name that stays the same from build to build.
std::string pathName(const fs::path& library, const char* kind) {
    std::error_code error;
    const fs::path absolute = fs::absolute(library, error);
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : (error ? library : absolute).string()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "%s-%016llx", kind, static_cast<unsigned long long>(hash));
    return name;
}

// `emptyIsNone`: a WAL file without a frame adds nothing to the library; a
// reader's own connection makes one and takes it away at its end.
std::string fileStamp(const fs::path& file, bool emptyIsNone = false) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || (emptyIsNone && st.st_size == 0)) return "none";
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ino);
}

}  // namespace

std::optional<fs::path> modelCachePath(const fs::path& library, const char* xdgCacheHome, const char* home) {
    const std::optional<fs::path> folder = userFolder(xdgCacheHome, home, ".cache");
    if (!folder) return std::nullopt;
    return *folder / pathName(library, "odds-model");
}

std::optional<fs::path> pageCheckPath(const fs::path& library, const char* xdgCacheHome, const char* home) {
    const std::optional<fs::path> folder = userFolder(xdgCacheHome, home, ".cache");
    if (!folder) return std::nullopt;
    return *folder / pathName(library, "pages-checked");
}

std::string libraryStamp(const fs::path& library) {
    std::error_code error;
    const fs::path absolute = fs::absolute(library, error);
    return (error ? library : absolute).string() + " " + fileStamp(library) + " " +
           fileStamp(fs::path(library.string() + "-wal"), true);
}

std::string pageCheckStamp(const fs::path& library) {
    const auto changed = [](const fs::path& file) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) return std::string("none");
        return std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
    };
    return libraryStamp(library) + " changed " + changed(library) + " " + changed(fs::path(library.string() + "-wal"));
}

std::optional<std::string> readModelCache(const fs::path& cache) {
    const int fd = ::open(cache.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string record;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && record.size() <= largestRecord) {
        record.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (got < 0 || record.size() > largestRecord) return std::nullopt;
    return record;
}

bool writeModelCache(const fs::path& cache, std::string_view record) {
    if (!makePrivateFolder(cache.parent_path())) return false;
    const fs::path fresh = cache.string() + ".new-" + std::to_string(::getpid());
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = true;
    for (std::size_t at = 0; written && at < record.size();) {
        const ssize_t put = ::write(fd, record.data() + at, record.size() - at);
        if (put < 0 && errno == EINTR) continue;
        written = put > 0;
        if (written) at += static_cast<std::size_t>(put);
    }
    written = ::close(fd) == 0 && written;
    if (written && ::rename(fresh.c_str(), cache.c_str()) == 0) return true;
    ::unlink(fresh.c_str());
    return false;
}

}  // namespace zeltran
