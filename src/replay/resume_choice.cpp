#include "replay/resume_choice.hpp"

#include "console/printable.hpp"
#include "replay/journal_summary.hpp"

namespace zeltran {

std::optional<PickedJournal> pickJournalToResume(const std::vector<std::filesystem::path>& newestFirst,
                                                 std::string_view here, const JournalHeld& held,
                                                 const JournalBytes& bytesOf, SettingsFile& settingsFile) {
    for (const std::filesystem::path& path : newestFirst) {
        if (held(path)) continue;
        std::optional<std::string> bytes = bytesOf(path);
        if (!bytes) continue;
        const JournalRead journal = readJournal(*bytes);
        if (journal.entries.empty() || !journal.header || journal.header->folder != here) continue;
        PickedJournal picked{path, std::move(*bytes), {}};
        if (!summarizeJournal(journal, settingsFile, &picked.replay).finished) return picked;
    }
    return std::nullopt;
}

std::string noJournalToResume(const std::optional<std::string>& folder) {
    return "no card journal to resume in " + (folder ? printable(*folder) : std::string("the state folder")) +
           " that was started in this folder (zeltran --journals lists them)";
}

std::optional<std::string> resumeRefusal(const JournalRead& read) {
    const auto& stop = read.stop;
    if (stop && ((stop->line == 1 && stop->fault != JournalFault::cutShort) || (read.version >= 2 && !read.header)))
        return "line " + std::to_string(stop->line) + " " + std::string(journalFaultText(stop->fault));
    return std::nullopt;
}

}  // namespace zeltran
