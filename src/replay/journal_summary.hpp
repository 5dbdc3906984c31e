#pragma once
// A journal in brief: where its run was started, its card, how far it
// came; and the list of journals that --journals prints.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printable.hpp"
#include "journal/journal_reader.hpp"

namespace zeltran {

class SettingsFile;
struct ReplayRun;

struct JournalSummary {
    // The journal reads far enough to be replayed.
    bool readable = false;
    // The folder its run was started in; nothing for version 1, which
    // does not record it.
    std::optional<std::string> folder;
    // The card's track and date as answered; empty before they were.
    std::string track;
    std::string date;
    // Races whose results were shown.
    int races = 0;
    bool hasAnswers = false;
    // The run came to its end: there is nothing to resume.
    bool finished = false;
};

// Replays the journal, with its own settings (version 1: `settingsFile`'s);
// that replay to `replay` when given, left as it was when none was made.
JournalSummary summarizeJournal(const JournalRead& read, SettingsFile& settingsFile, ReplayRun* replay = nullptr);

struct ListedJournal {
    std::string name;  // the file's name in the folder
    JournalSummary summary;
    bool inUse = false;
};

// The lines --journals prints: a title naming the folder, then two lines
// a journal, each within 80 columns.
std::string journalListing(std::string_view folder, const std::vector<ListedJournal>& journals);

}  // namespace zeltran
