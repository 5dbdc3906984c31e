#pragma once
// The bytes of a ZELTRAN.CFG, record by record.
#include <string>
#include <vector>

#include "race/settings.hpp"

namespace zeltran::test {

// One 128-byte record: the length as stated (little-endian), the text,
// zeros to the end of the record.
inline std::string record(const std::string& text, unsigned length) {
    std::string bytes;
    bytes += static_cast<char>(length & 0xFF);
    bytes += static_cast<char>(length >> 8);
    bytes += text;
    bytes.resize(settingsRecordSize, '\0');
    return bytes;
}
inline std::string record(const std::string& text) { return record(text, static_cast<unsigned>(text.size())); }

inline std::string records(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const std::string& text : texts) bytes += record(text);
    return bytes;
}

inline std::string enabled(const std::string& sprint, const std::string& route, const std::string& pause) {
    return records({sprint, route, pause, "1"});
}

}  // namespace zeltran::test
