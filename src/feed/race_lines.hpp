#pragma once
// The journal lines of each race's answers, for the card library: from its
// race number to the last answer before its results table.
#include <cstddef>
#include <string_view>

#include "console/answer_journal.hpp"

namespace zeltran {

class RaceLines {
public:
    // Every journal line, in order, with its key (anything before a colon).
    void taken(std::string_view key, int line);
    // The race that the latest race number began; 0 before one.
    int firstLine() const { return first_; }
    int lastLine() const { return last_; }

private:
    int first_ = 0;
    int last_ = 0;
    bool inRaceNumber_ = false;  // a race number typed again stays one race
};

// A journal store that counts the lines it is given and tells each, with
// its key, to the race lines.
class CountedJournalStore : public JournalStore {
public:
    // `linesBefore`: the lines the file already holds.
    CountedJournalStore(JournalStore& inner, int linesBefore, RaceLines& lines)
        : inner_(inner), line_(linesBefore), lines_(lines) {}
    void append(std::string_view lines) override;
    bool stopped() const override { return inner_.stopped(); }
    // Something was appended by this run.
    bool appended() const { return appended_; }

private:
    JournalStore& inner_;
    int line_;
    RaceLines& lines_;
    bool appended_ = false;
};

}  // namespace zeltran
