#pragma once
// --import and --export: the finished races of journals into the card
// library through the replay of --report, and the library as CSV.
#include <optional>
#include <string>
#include <string_view>

#include "race/card_library.hpp"
#include "replay/batch_modes.hpp"

namespace zeltran {

class SettingsFile;

struct JournalImport {
    int added = 0;
    int replaced = 0;
    int unfinished = 0;  // begun in the journal, never at their results table
    // Finished races the library could not take, and why: after the first
    // that fails, no other of the journal is tried.
    int notStored = 0;
    std::optional<std::string> fault;
    // Why the journal could not be replayed to its end ("line 12: ...").
    std::optional<std::string> problem;
};

// Each finished race in its own transaction, with `journalName` and its
// lines; the races stored before a fault stay.
JournalImport importJournal(std::string_view journalText, const std::string& journalName, SettingsFile& settingsFile,
                            CardLibrary& library);

// "3 races added, 1 replaced, 0 unfinished", and ", 2 not stored" when so.
std::string importCounts(const JournalImport& import);

// Every race and horse of the library with its results, as CSV.
void exportLibrary(CardLibrary& library, const WriteText& out);

}  // namespace zeltran
