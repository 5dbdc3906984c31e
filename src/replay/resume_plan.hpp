#pragma once
// What a resume does with a journal: how far it is replayed, and what
// takes the place of the lines that cannot be.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/card_journal.hpp"
#include "replay/journal_replay.hpp"

namespace zeltran {

struct ResumePlan {
    // The run of the journal came to its end: there is nothing to resume.
    bool finished = false;
    std::size_t replayLimit = SIZE_MAX;
    // Where the replay stops before the end of the journal: at a line that
    // does not fit, or before the answer that ended the run with the
    // general failure; nothing when every answer is replayed.
    std::optional<ReplayEnd> stop;
    // From stop->cut on, the journal becomes this: the lines not replayed,
    // kept as notes, so the new answers follow the replayed ones.
    std::string tail;
    // Shown on a screen of its own before the user goes on.
    std::vector<std::string> notice;
};

// `settingsFile` is the folder's: a journal of version 1 is replayed with
// it; one of version 2 with its own settings, and the notice tells when
// the folder's differ.
ResumePlan planResume(const JournalRead& read, std::string_view journalText, SettingsFile& settingsFile);
// The same from the journal's replay made already, whole and with the same
// settings: a resume replays its journal once before the terminal.
ResumePlan planResume(const JournalRead& read, std::string_view journalText, SettingsFile& settingsFile,
                      const ReplayRun& whole);

// The journal's text once the plan has put its tail in place of the lines
// from stop->cut on; the text as it was when nothing is cut.
std::string resumedJournalText(const ResumePlan& plan, std::string_view journalText);

}  // namespace zeltran
