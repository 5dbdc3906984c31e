#include "race/settings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "numbers/conversions.hpp"
#include "numbers/values.hpp"

namespace zeltran {
namespace {

constexpr std::size_t maxTextLength = settingsRecordSize - 2;

// `bytes` is the whole four-record area. A length beyond the record takes
// what the record holds.
std::string_view recordText(std::string_view bytes, std::size_t record) {
    const std::size_t start = (record - 1) * settingsRecordSize;
    const auto low = static_cast<unsigned char>(bytes[start]);
    const auto high = static_cast<unsigned char>(bytes[start + 1]);
    const std::size_t length = std::min(std::size_t{low} | (std::size_t{high} << 8), maxTextLength);
    return bytes.substr(start + 2, length);
}

// The four records, bytes past the end of the file read as zeros.
std::string fourRecords(std::string_view fileBytes) {
    std::string bytes(fileBytes.substr(0, std::min(fileBytes.size(), settingsFileSize)));
    bytes.resize(settingsFileSize, '\0');
    return bytes;
}

}  // namespace

std::array<std::string, 4> settingsRecordTexts(std::string_view fileBytes) {
    const std::string bytes = fourRecords(fileBytes);
    std::array<std::string, 4> texts;
    for (std::size_t record = 1; record <= texts.size(); ++record)
        texts[record - 1] = std::string(recordText(bytes, record));
    return texts;
}

std::string settingsFileBytes(const std::array<std::string, 4>& texts) {
    std::string bytes;
    for (const std::string& text : texts) {
        const std::size_t length = std::min(text.size(), maxTextLength);
        bytes += static_cast<char>(length & 0xff);
        bytes += static_cast<char>(length >> 8);
        bytes += text.substr(0, length);
        bytes.resize(bytes.size() + maxTextLength - length, '\0');
    }
    return bytes;
}

SettingsRead parseSettings(std::string_view fileBytes) {
    const std::string bytes = fourRecords(fileBytes);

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
    if (!fitsInt16(whole)) {
        settings.pauseValue = Settings{}.pauseValue;
        settings.displayPause = Settings{}.displayPause;
        read.pauseOutOfRange = true;
        return read;
    }
    const auto pause = static_cast<std::int16_t>(whole);
    settings.displayPause = pause == 0 ? std::int16_t{-1} : pause == 99 ? std::int16_t{0} : pause;
    return read;
}

}  // namespace zeltran
