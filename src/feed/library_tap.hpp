#pragma once
// A live run's finished races into the card library, each as its results
// table is reached, with the journal lines of its answers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/answer_journal.hpp"
#include "feed/race_lines.hpp"
#include "journal/journal_reader.hpp"
#include "race/card_library.hpp"

namespace zeltran {

// Observes the run's journal: the lines it writes give each race its lines.
class LibraryTap : public JournalObserver {
public:
    // `journalName`: the name of the run's journal when a race is stored;
    // empty for a run without one.
    LibraryTap(CardLibrary& library, std::function<std::string()> journalName)
        : library_(library), journalName_(std::move(journalName)) {}
    LibraryTap(const LibraryTap&) = delete;
    LibraryTap& operator=(const LibraryTap&) = delete;

    void lineWritten(int line, std::string_view key) override;
    // The first `limit` lines of `read` are replayed before the user goes
    // on: the races they finish went in when they were typed.
    void replays(const JournalRead& read, std::size_t limit);

    void raceRated(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount);

    // What went wrong, each message once with the number of races it kept
    // out; the run is not disturbed by it.
    std::vector<std::string> faults() const;
    // A line for each result the races stored left to no horse, race by race.
    std::vector<std::string> keptAside() const;

private:
    CardLibrary& library_;
    std::function<std::string()> journalName_;
    RaceLines lines_;
    // The run has written a line to its journal.
    bool written_ = false;
    bool replaying_ = false;
    std::vector<std::pair<std::string, int>> faults_;
    std::map<RaceKey, std::vector<std::string>> keptAside_;
};

}  // namespace zeltran
