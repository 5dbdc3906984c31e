#pragma once
// How far a run's journal has come: the answers typed into it so far.
#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "journal/card_journal.hpp"
#include "journal/journal_reader.hpp"
#include "support/session.hpp"

namespace zeltran::test {

// Not the lines the program adds when a hard copy or a save finished; none
// while there is no journal.
inline std::size_t answersTypedIn(const std::filesystem::path& journal) {
    if (!std::filesystem::exists(journal)) return 0;
    const JournalRead read = readJournal(readFile(journal));
    return static_cast<std::size_t>(
        std::count_if(read.entries.begin(), read.entries.end(),
                      [](const JournalEntry& entry) { return entry.key != printedKey && entry.key != savedKey; }));
}

}  // namespace zeltran::test
