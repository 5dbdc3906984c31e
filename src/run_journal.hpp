#pragma once
// The journal of a run on the terminal: a new one, or the one it resumes,
// read, mended and held.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "journal/journal_reader.hpp"
#include "numbers/outcome.hpp"
#include "platform/journal_files.hpp"
#include "replay/recorded_settings.hpp"
#include "replay/resume_plan.hpp"

namespace zeltran {

struct RunJournal {
    std::unique_ptr<JournalFile> file;
    std::vector<std::string> startNotice;
    // The lines the file holds before the run writes to it.
    int linesBefore = 0;
    std::optional<JournalRead> replay;
    ResumePlan plan;
    // A resumed run's settings, those its journal recorded; nothing: the
    // folder's ZELTRAN.CFG, not created (version 1). A new run reads the
    // folder's when it starts, as any run, and records them.
    std::optional<RecordedSettings> settings;
    bool newRun = false;
};

// The folder the program runs in, empty when it cannot be told.
std::string workingFolder();

// A new run's journal; none with --no-journal, and none with the start
// notice of why when it cannot be made.
RunJournal newJournal(const CommandLine& line);

// The journal to resume, ready to be replayed and continued; a message
// when there is none to resume.
Outcome<RunJournal> resumedJournal(const CommandLine& line);

}  // namespace zeltran
