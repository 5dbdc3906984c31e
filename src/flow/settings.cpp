#include "flow/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace zeltran {
namespace {

constexpr const char* settingsFileName = "ZELTRAN.CFG";
constexpr std::string_view unreadableNotice = "ZELTRAN.CFG could not be read -- using the standard settings.";
constexpr std::string_view pauseNotice = "ZELTRAN.CFG: the pause value is out of range -- using 3 seconds.";

// The whole file as far as it is read; nothing when it cannot be opened,
// created or read.
std::optional<std::string> readSettingsFile() {
    // No truncation, and no wait on a pipe someone put in its place.
    const int fd = ::open(settingsFileName, O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        std::string buffer(settingsFileSize, '\0');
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

void showNotice(Console& console, std::string_view text) {
    console.printLine(text);
    console.pauseSeconds(2);
}

}  // namespace

Settings loadSettings(Console& console) {
    const std::optional<std::string> bytes = readSettingsFile();
    SettingsRead read;
    if (bytes) read = parseSettings(*bytes);
    if (!bytes) showNotice(console, unreadableNotice);
    else if (read.pauseOutOfRange) showNotice(console, pauseNotice);
    return read.settings;
}

}  // namespace zeltran
