#include "feed/race_lines.hpp"

#include "console/journal_keys.hpp"

namespace zeltran {

void RaceLines::taken(std::string_view key, int line) {
    const bool raceNumber = key == keyName(JournalKey::raceNumber);
    if (raceNumber && !inRaceNumber_) first_ = line;
    inRaceNumber_ = raceNumber;
    last_ = line;
}

void CountedJournalStore::append(std::string_view lines) {
    inner_.append(lines);
    appended_ = true;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines_.taken(line.substr(0, line.find(':')), ++line_);
        if (end == std::string_view::npos) break;
        lines.remove_prefix(end + 1);
    }
}

}  // namespace zeltran
