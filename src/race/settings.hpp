#pragma once
// The three tuning values and how the bytes of ZELTRAN.CFG hold them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeltran {

struct Settings {
    float sprintFactor = 100;
    float routeFactor = 100;
    float pauseValue = 3;
    // -1 or below: the figures not shown; 0: until a key; n: n seconds.
    std::int16_t displayPause = 3;

    bool operator==(const Settings&) const = default;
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

// The texts of the four records of the bytes, as parseSettings reads them.
std::array<std::string, 4> settingsRecordTexts(std::string_view fileBytes);

// Four records that hold these texts (each cut to what a record holds).
std::string settingsFileBytes(const std::array<std::string, 4>& texts);

}  // namespace zeltran
