#include "platform/settings_file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zeltran {
namespace {

constexpr const char* settingsFileName = "ZELTRAN.CFG";

}  // namespace

std::optional<std::string> SettingsFileSystem::read(std::size_t limit) {
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(settingsFileName, flags);
    missing_ = fd < 0 && errno == ENOENT;
    if (missing_ && whenMissing_ == WhenMissing::leave) return std::string();
    if (missing_) fd = ::open(settingsFileName, flags | O_CREAT, 0666);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        std::string buffer(limit, '\0');
        std::size_t got = 0;
        bool failed = false;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (!failed) bytes = buffer.substr(0, got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace zeltran
