#include "replay/journal_summary.hpp"

#include <cstdint>

#include "console/journal_keys.hpp"
#include "numbers/conversions.hpp"
#include "replay/journal_replay.hpp"

namespace zeltran {
namespace {

constexpr std::size_t width = 80;

// The last answer to `key` before the first answer to `next`: the one the
// dialogue took, when it was asked again.
std::string answerTaken(const JournalRead& read, std::string_view key, std::string_view next) {
    std::string answer;
    for (const JournalEntry& entry : read.entries) {
        if (entry.key == next) break;
        if (entry.key == key) answer = entry.answer;
    }
    return answer;
}

// At most `room` characters: the start, or the end for a path, with "...".
std::string cut(const std::string& text, std::size_t room, bool keepEnd) {
    if (text.size() <= room) return text;
    if (room <= 3) return text.substr(0, room);
    return keepEnd ? "..." + text.substr(text.size() - (room - 3)) : text.substr(0, room - 3) + "...";
}

// "2026-12-21 02:03:59" from the name a run gives its journal; nothing
// for a name of another form.
std::optional<std::string> startTime(std::string_view name) {
    constexpr std::string_view form = "dddd-dd-dd_dd-dd-dd";
    if (name.size() < form.size() || !name.ends_with(".journal")) return std::nullopt;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (form[i] == 'd' ? !digit : name[i] != form[i]) return std::nullopt;
    }
    std::string time(name.substr(0, form.size()));
    time[10] = ' ';
    time[13] = ':';
    time[16] = ':';
    return time;
}

std::string firstLine(const ListedJournal& journal) {
    const JournalSummary& s = journal.summary;
    const std::string name = cut(printable(journal.name), 40, false) + "  ";
    std::string state;
    if (!s.readable) {
        state = "not a card journal this program reads";
    } else if (!s.hasAnswers) {
        state = "no answer yet";
    } else {
        state = std::to_string(s.races) + (s.races == 1 ? " race, " : " races, ") +
                (s.finished ? "finished" : "not finished");
    }
    if (journal.inUse) state += ", in use";
    std::string card;
    if (s.readable && s.hasAnswers) {
        const std::string date = s.date.empty() ? std::string() : " " + cut(s.date, 10, false);
        const std::size_t used = name.size() + date.size() + 2 + state.size();
        const std::size_t room = used < width ? width - used : 0;
        card = cut(s.track.empty() ? std::string("no track yet") : s.track, room, false) + date + ", ";
    }
    return name + card + state + "\n";
}

// When and where its run was started, as far as that is known.
std::string secondLine(const ListedJournal& journal) {
    const std::optional<std::string> time = startTime(journal.name);
    std::string line = "    ";
    if (time) line += "started " + *time;
    if (!journal.summary.readable) return time ? line + "\n" : std::string();
    if (!journal.summary.folder) return line + (time ? ", f" : "F") + "older not recorded (version 1)\n";
    line += time ? " in " : "started in ";
    return line + cut(printable(*journal.summary.folder), width - line.size(), true) + "\n";
}

}  // namespace

JournalSummary summarizeJournal(const JournalRead& read, SettingsFile& settingsFile, ReplayRun* replay) {
    JournalSummary summary;
    summary.readable = read.version != 0 && (read.version == 1 || read.header);
    if (read.header) summary.folder = read.header->folder;
    summary.hasAnswers = !read.entries.empty();
    if (!summary.readable || !summary.hasAnswers) return summary;
    summary.track = upperCase(answerTaken(read, keyName(JournalKey::track), keyName(JournalKey::raceDate)));
    summary.date = answerTaken(read, keyName(JournalKey::raceDate), keyName(JournalKey::raceNumber));
    const ReplayRun run =
        replayJournal(read, settingsFile, [&](const RaceCard&, const HorseTable&, std::int16_t) { ++summary.races; });
    summary.finished = run.runEnd == RunEnd::farewell;
    if (replay != nullptr) *replay = run;
    return summary;
}

std::string journalListing(std::string_view folder, const std::vector<ListedJournal>& journals) {
    const std::string shown = printable(folder);
    if (journals.empty()) return "No card journals in " + cut(shown, width - 21, true) + ".\n";
    std::string text = "Card journals in " + cut(shown, width - 18, true) + ",\n";
    text += "the one written to last first:\n\n";
    for (const ListedJournal& journal : journals) text += firstLine(journal) + secondLine(journal);
    return text;
}

}  // namespace zeltran
