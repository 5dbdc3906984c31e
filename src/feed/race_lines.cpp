#include "feed/race_lines.hpp"

#include "console/journal_keys.hpp"

namespace zeltran {

bool beginsRace(std::string_view previousKey, std::string_view key) {
    constexpr std::string_view raceNumber = keyName(JournalKey::raceNumber);
    return key == raceNumber && previousKey != raceNumber;
}

void RaceLines::taken(std::string_view key, int line) {
    if (beginsRace(previousKey_, key)) {
        first_ = line;
        ++begun_;
    }
    previousKey_ = key;
    last_ = line;
}

}  // namespace zeltran
