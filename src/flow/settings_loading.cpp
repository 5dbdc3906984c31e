#include "flow/settings_loading.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace zeltran {
namespace {

constexpr std::string_view unreadableNotice = "ZELTRAN.CFG could not be read -- using the standard settings.";
constexpr std::string_view pauseNotice = "ZELTRAN.CFG: the pause value is out of range -- using 3 seconds.";

void showNotice(Console& console, std::string_view text) {
    console.printLine(text);
    console.pauseSeconds(2);
}

}  // namespace

Settings loadSettings(CardConsole& console) {
    const std::optional<std::string> bytes = console.devices().settingsFile.read(settingsFileSize);
    SettingsRead read;
    if (bytes) read = parseSettings(*bytes);
    if (!bytes)
        showNotice(console, unreadableNotice);
    else if (read.pauseOutOfRange)
        showNotice(console, pauseNotice);
    return read.settings;
}

}  // namespace zeltran
