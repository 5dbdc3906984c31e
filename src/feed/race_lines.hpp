#pragma once
// The journal lines of each race's answers, for the card library: from its
// race number to the last answer before its results table.
#include <string>
#include <string_view>

namespace zeltran {

// Whether a journal line with `key` begins a race, after a line with
// `previousKey` (empty before the first): a race number does, unless the
// line before answered the race number too, as a number refused or typed
// again is still the one race.
bool beginsRace(std::string_view previousKey, std::string_view key);

class RaceLines {
public:
    // Every keyed journal line, in order, with its number.
    void taken(std::string_view key, int line);
    // The race that the latest race number began; 0 before one.
    int firstLine() const { return first_; }
    int lastLine() const { return last_; }
    // Races begun so far.
    int begun() const { return begun_; }

private:
    int first_ = 0;
    int last_ = 0;
    int begun_ = 0;
    std::string previousKey_;
};

}  // namespace zeltran
