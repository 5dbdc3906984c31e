#include "replay/resume_plan.hpp"

#include <charconv>

#include "journal/journal_format.hpp"
#include "replay/journal_replay.hpp"
#include "replay/recorded_settings.hpp"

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
        if (c == '\n' || c == '\t' || (c >= ' ' && c <= '~'))
            notes += c;
        else if (c != '\r')
            notes += '?';
    }
    if (!notes.empty() && notes.back() != '\n') notes += '\n';
    return notes;
}

// The text in lines of at most `width` characters, broken at blanks.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        start = end + 1;
    }
    return lines;
}

// The notice starts at column 10 of the 80.
constexpr std::size_t noticeWidth = 68;

std::string number(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// The journal's settings are the card's: a resume goes on with them, and
// says so when the folder's file holds others.
std::vector<std::string> settingsNotice(const JournalRead& read, SettingsFile& folderSettings) {
    if (!read.header) return {};
    const Settings journal = settingsOf(read.header->settings);
    if (settingsOf(folderSettings.read(settingsFileSize)) == journal) return {};
    return wrapped(
        "ZELTRAN.CFG in this folder holds other settings than the journal's. The card goes on with "
        "the journal's, so that its figures stay the same: sprint factor " +
            number(journal.sprintFactor) + ", route factor " + number(journal.routeFactor) + ", pause " +
            number(journal.pauseValue) + ".",
        noticeWidth);
}

// Where a replay held at `limit` stops: at the answer the whole replay took
// there, asked again. The replay goes the same way up to it.
std::optional<ReplayEnd> heldAt(const JournalRead& read, std::size_t limit) {
    if (limit >= read.entries.size()) return std::nullopt;
    const JournalEntry& entry = read.entries[limit];
    ReplayEnd end;
    end.kind = ReplayEnd::Kind::held;
    end.line = entry.line;
    end.expected = entry.key;
    end.cut = entry.start;
    return end;
}

}  // namespace

ResumePlan planResume(const JournalRead& read, std::string_view journalText, SettingsFile& settingsFile) {
    return planResume(read, journalText, settingsFile, replayJournal(read, settingsFile));
}

ResumePlan planResume(const JournalRead& read, std::string_view journalText, SettingsFile& settingsFile,
                      const ReplayRun& whole) {
    ResumePlan plan;
    if (whole.runEnd == RunEnd::farewell) {
        plan.finished = true;
        return plan;
    }
    if (whole.runEnd == RunEnd::generalFailure) {
        // The last line taken is the answer that caused it.
        plan.replayLimit = whole.linesTaken > 0 ? whole.linesTaken - 1 : 0;
        plan.stop = heldAt(read, plan.replayLimit);
        // No answer taken: as the replay to the limit would end.
        if (!plan.stop) plan.stop = replayJournal(read, settingsFile, {}, plan.replayLimit).end;
        const std::string line = "Line " + std::to_string(plan.stop ? plan.stop->line : 0) + " of the journal";
        // The first run went on after it: it did not fail there. A journal
        // of version 1 does not record the settings it was typed with.
        if (!read.header && whole.linesTaken < read.entries.size()) {
            plan.notice = wrapped(line +
                                      " ends the run with the general failure under the settings of ZELTRAN.CFG "
                                      "here, though the journal goes on after it: its first run had other "
                                      "settings, which a journal of version 1 does not record.",
                                  noticeWidth);
        } else {
            plan.notice = {line + " ended the run with the general failure."};
        }
        plan.notice.insert(plan.notice.end(), {"", "That question is asked again."});
    } else if (whole.end && whole.end->kind != ReplayEnd::Kind::done) {
        plan.stop = whole.end;
        plan.notice = {"The journal is replayed up to line " + std::to_string(whole.end->line) + ":", ""};
        for (std::string& line : wrapped(replayEndText(*whole.end) + ".", noticeWidth))
            plan.notice.push_back(std::move(line));
        plan.notice.insert(plan.notice.end(), {"", "Type the answers from that question on."});
    }
    std::vector<std::string> settings = settingsNotice(read, settingsFile);
    if (!settings.empty() && !plan.notice.empty()) settings.emplace_back();
    plan.notice.insert(plan.notice.begin(), settings.begin(), settings.end());
    if (plan.stop && plan.stop->cut) {
        plan.tail = "# Not replayed on resuming: " + replayEndText(*plan.stop) + "\n" +
                    asNotes(journalText.substr(*plan.stop->cut));
    }
    return plan;
}

std::string resumedJournalText(const ResumePlan& plan, std::string_view journalText) {
    if (!plan.stop || !plan.stop->cut) return std::string(journalText);
    return std::string(journalText.substr(0, *plan.stop->cut)) + plan.tail;
}

}  // namespace zeltran
