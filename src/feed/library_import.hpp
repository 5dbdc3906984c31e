#pragma once
// --import: the finished races of journals into the card library through
// the replay of --report.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/card_library.hpp"
#include "replay/batch_modes.hpp"

namespace zeltran {

class SettingsFile;

struct JournalImport {
    int added = 0;
    int replaced = 0;
    int unfinished = 0;  // begun in the journal, never at their results table
    // A line for each result whose horse a race stored has no longer.
    std::vector<std::string> keptAside;
    // The finished races the library could not take (all of them: they go
    // in together), and why.
    int notStored = 0;
    std::optional<std::string> fault;
    // Why the rest of the journal was refused ("line 12: ..."): not a
    // failure of the whole, as the races before it stand.
    std::optional<std::string> refusal;
};

// The finished races in one transaction, with `journalName` and their
// lines; a race handicapped twice goes in as the later one. When the
// library cannot take them, none went in.
JournalImport importJournal(std::string_view journalText, const std::string& journalName, SettingsFile& settingsFile,
                            CardLibrary& library);

// "race 1: the result of LAST OWL is kept aside: no such horse now", a
// line for each result of `stored`'s that is given to no horse; a second
// horse of one name is "the 2nd LAST OWL".
std::vector<std::string> keptAsideLines(const RaceCard& card, const Stored& stored);

// "3 races added, 1 replaced, 0 unfinished", and ", 2 not stored" when so.
std::string importCounts(const JournalImport& import);

}  // namespace zeltran
