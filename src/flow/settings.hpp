#pragma once
// The three tuning values, read once at start-up from ZELTRAN.CFG.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zeltran {

class Console;

struct Settings {
    float sprintFactor = 100;
    float routeFactor = 100;
    float pauseValue = 3;
    // -1 or below: results not shown; 0: until a key; n: n seconds.
    std::int16_t displayPause = 3;
};

// ZELTRAN.CFG is four records of 128 bytes; nothing after them is read.
constexpr std::size_t settingsRecordSize = 128;
constexpr std::size_t settingsFileSize = 4 * settingsRecordSize;

struct SettingsRead {
    Settings settings;
    // The file's pause cannot be held: the standard pause stands in for it,
    // and the user is told so.
    bool pauseOutOfRange = false;
};

// The settings held in the bytes of the file. Bytes past the end read as
// zeros, bytes past the fourth record are ignored.
SettingsRead parseSettings(std::string_view fileBytes);

// Reads ZELTRAN.CFG in the working directory, creating it empty when
// missing; never writes it. When the file cannot be read, or only its
// pause is out of range, a notice saying which stays at the cursor for 2
// seconds.
Settings loadSettings(Console& console);

}  // namespace zeltran
