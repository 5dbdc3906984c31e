#include "flow/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/conversions.hpp"

namespace zeltran {
namespace {

constexpr const char* settingsFileName = "ZELTRAN.CFG";
constexpr std::size_t maxTextLength = settingsRecordSize - 2;
constexpr std::string_view unreadableNotice = "ZELTRAN.CFG could not be read -- using the standard settings.";
constexpr std::string_view pauseNotice = "ZELTRAN.CFG: the pause value is out of range -- using 3 seconds.";

// `bytes` is the whole four-record area. A length beyond the record takes
// what the record holds.
std::string_view recordText(std::string_view bytes, std::size_t record) {
    const std::size_t start = (record - 1) * settingsRecordSize;
    const auto low = static_cast<unsigned char>(bytes[start]);
    const auto high = static_cast<unsigned char>(bytes[start + 1]);
    const std::size_t length = std::min<std::size_t>(low | (high << 8), maxTextLength);
    return bytes.substr(start + 2, length);
}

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

SettingsRead parseSettings(std::string_view fileBytes) {
    std::string bytes(fileBytes.substr(0, std::min(fileBytes.size(), settingsFileSize)));
    bytes.resize(settingsFileSize, '\0');

    // Without the flag the file holds no settings and the standard texts apply.
    const bool enabled = recordText(bytes, 4) == "1";
    const std::array<std::string_view, 3> texts =
        enabled ? std::array{recordText(bytes, 1), recordText(bytes, 2), recordText(bytes, 3)}
                : std::array<std::string_view, 3>{"100", "100", "3"};

    SettingsRead read;
    Settings& settings = read.settings;
    settings.sprintFactor = numberValue(texts[0]);
    settings.routeFactor = numberValue(texts[1]);
    settings.pauseValue = numberValue(texts[2]);

    const double whole = std::floor(static_cast<double>(settings.pauseValue));
    if (!(whole >= -32768 && whole <= 32767)) {
        settings.pauseValue = Settings{}.pauseValue;
        settings.displayPause = Settings{}.displayPause;
        read.pauseOutOfRange = true;
        return read;
    }
    const auto pause = static_cast<std::int16_t>(whole);
    settings.displayPause = pause == 0 ? std::int16_t{-1} : pause == 99 ? std::int16_t{0} : pause;
    return read;
}

Settings loadSettings(Console& console) {
    const std::optional<std::string> bytes = readSettingsFile();
    SettingsRead read;
    if (bytes) read = parseSettings(*bytes);
    if (!bytes) showNotice(console, unreadableNotice);
    else if (read.pauseOutOfRange) showNotice(console, pauseNotice);
    return read.settings;
}

}  // namespace zeltran
