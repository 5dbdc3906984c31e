#include "replay/resume_plan.hpp"

#include "journal/journal_format.hpp"
#include "replay/journal_replay.hpp"

namespace zeltran {
namespace {

// The lines from `start` on as notes, with anything that is not text made
// readable, so the journal stays a journal.
std::string asNotes(std::string_view text) {
    std::string notes;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart) notes += "# ";
        lineStart = c == '\n';
        if (c == '\n' || c == '\t' || (c >= ' ' && c <= '~')) notes += c;
        else if (c != '\r') notes += '?';
    }
    if (!notes.empty() && notes.back() != '\n') notes += '\n';
    return notes;
}

}  // namespace

ResumePlan planResume(const JournalRead& read, std::string_view journalText, SettingsFile& settingsFile) {
    ResumePlan plan;
    const ReplayRun whole = replayJournal(read, settingsFile);
    if (whole.runEnd == RunEnd::farewell) {
        plan.finished = true;
        return plan;
    }
    if (whole.runEnd == RunEnd::generalFailure) {
        // The last line taken is the answer that caused it.
        plan.replayLimit = whole.linesTaken > 0 ? whole.linesTaken - 1 : 0;
        plan.stop = replayJournal(read, settingsFile, {}, plan.replayLimit).end;
        plan.notice = {"Line " + std::to_string(plan.stop ? plan.stop->line : 0) +
                           " of the journal ended the run with the general failure.",
                       "That question is asked again."};
    } else if (whole.end && whole.end->kind != ReplayEnd::Kind::done) {
        plan.stop = whole.end;
        plan.notice = {"The journal is replayed up to line " + std::to_string(whole.end->line) + ":",
                       replayEndText(*whole.end) + ".", "Type the answers from that question on."};
    }
    if (plan.stop && plan.stop->cut) {
        plan.tail = "# Not replayed on resuming: " + replayEndText(*plan.stop) + "\n" +
                    asNotes(journalText.substr(*plan.stop->cut));
    }
    return plan;
}

}  // namespace zeltran
