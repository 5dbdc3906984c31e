// The settings file reader: any bytes give finite settings, only the four
// records count, and the display pause follows from the pause value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "race/settings.hpp"

using namespace zeltran;

namespace {

using zeltran::fuzz::check;

bool sameSettings(const SettingsRead& a, const SettingsRead& b) {
    return a.pauseOutOfRange == b.pauseOutOfRange && a.settings.sprintFactor == b.settings.sprintFactor &&
           a.settings.routeFactor == b.settings.routeFactor && a.settings.pauseValue == b.settings.pauseValue &&
           a.settings.displayPause == b.settings.displayPause;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SettingsRead read = parseSettings(bytes);
    const Settings& settings = read.settings;
    check(std::isfinite(settings.sprintFactor) && std::isfinite(settings.routeFactor));
    check(std::isfinite(settings.pauseValue));

    const double whole = std::floor(static_cast<double>(settings.pauseValue));
    if (read.pauseOutOfRange) {
        check(settings.pauseValue == 3 && settings.displayPause == 3);
    } else {
        check(whole >= -32768 && whole <= 32767);
        const int expected = whole == 0 ? -1 : whole == 99 ? 0 : static_cast<int>(whole);
        check(settings.displayPause == expected);
    }

    // Bytes past the fourth record change nothing; missing bytes are zeros.
    if (size > settingsFileSize) check(sameSettings(read, parseSettings(bytes.substr(0, settingsFileSize))));
    if (size < settingsFileSize) {
        std::string padded(bytes);
        padded.resize(settingsFileSize, '\0');
        check(sameSettings(read, parseSettings(padded)));
    }
    return 0;
}
