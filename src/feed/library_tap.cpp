#include "feed/library_tap.hpp"

#include <algorithm>

#include "feed/library_import.hpp"
#include "feed/library_rows.hpp"

namespace zeltran {

void LibraryTap::lineWritten(int line, std::string_view key) {
    written_ = true;
    lines_.taken(key, line);
}

void LibraryTap::replays(const JournalRead& read, std::size_t limit) {
    replaying_ = true;
    for (std::size_t i = 0; i < read.entries.size() && i < limit; ++i)
        lines_.taken(read.entries[i].key, read.entries[i].line);
}

void LibraryTap::raceRated(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
    // Until the run writes its first line, it is replaying races stored before.
    if (replaying_ && !written_) return;
    LibraryRace race = libraryRace(card, table, ratedCount);
    if (written_) {
        race.journal = journalName_();
        race.firstLine = lines_.firstLine();
        race.lastLine = lines_.lastLine();
    }
    try {
        const std::vector<Stored> stored = library_.storeRaces({&race, 1});
        // A race handicapped again in the run: what its last version left aside.
        keptAside_[keyOf(card)] = keptAsideLines(card, stored.front());
    } catch (const LibraryFault& fault) {
        const auto same = [&](const auto& told) { return told.first == fault.message; };
        if (const auto told = std::find_if(faults_.begin(), faults_.end(), same); told != faults_.end()) {
            ++told->second;
        } else {
            faults_.emplace_back(fault.message, 1);
        }
    }
}

std::vector<std::string> LibraryTap::faults() const {
    std::vector<std::string> told;
    for (const auto& [message, races] : faults_) {
        told.push_back(message + "; " + std::to_string(races) +
                       (races == 1 ? " race of this run was not stored" : " races of this run were not stored"));
    }
    return told;
}

std::vector<std::string> LibraryTap::keptAside() const {
    std::vector<std::string> lines;
    for (const auto& [key, race] : keptAside_) lines.insert(lines.end(), race.begin(), race.end());
    return lines;
}

}  // namespace zeltran
