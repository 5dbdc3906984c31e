// The journal of a run on the terminal: a new one, or the one it resumes.
#include "run_journal.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "console/printable.hpp"
#include "platform/settings_file_system.hpp"
#include "replay/resume_choice.hpp"
#include "runners.hpp"

namespace zeltran {

namespace fs = std::filesystem;

std::string workingFolder() {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string() : folder.string();
}

RunJournal newJournal(const CommandLine& line) {
    RunJournal journal;
    journal.newRun = true;
    if (line.noJournal) return journal;
    std::string reason;
    // The header goes with the first answer, once the settings are read.
    if (line.journal) {
        journal.file = JournalFile::create(*line.journal);
        if (!journal.file) reason = printable(*line.journal) + ": " + std::strerror(errno);
    } else if (const std::optional<fs::path> folder = stateFolder()) {
        journal.file = createRunJournal(*folder, std::time(nullptr));
        if (!journal.file) reason = printable(folder->string()) + ": " + std::strerror(errno);
    } else {
        reason = "neither XDG_STATE_HOME nor HOME names a folder for it";
    }
    if (!journal.file)
        journal.startNotice = {"The card journal could not be created -- going on without it.", "(" + reason + ")"};
    // Its header goes through the run's store with the first answer: no line is there before.
    journal.linesBefore = 0;
    return journal;
}

namespace {

std::optional<PickedJournal> newestJournal() {
    const std::optional<fs::path> folder = stateFolder();
    if (!folder) return std::nullopt;
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    return pickJournalToResume(
        journalsNewestFirst(*folder), workingFolder(), journalInUse,
        [](const fs::path& path) { return readJournalFile(path).bytes; }, settingsFile);
}

}  // namespace

// The journal to resume, ready to be replayed and continued; a message
// when there is none to resume.
Outcome<RunJournal> resumedJournal(const CommandLine& line) {
    fs::path path = line.file;
    std::optional<PickedJournal> newest;
    if (path.empty()) {
        newest = newestJournal();
        if (!newest) {
            const std::optional<fs::path> folder = stateFolder();
            return failed(noJournalToResume(folder ? std::optional<std::string>(folder->string()) : std::nullopt));
        }
        path = newest->path;
    }
    const std::string name = printable(path.string()) + ": ";
    // Held from before it is read until the run ends: what is read is what
    // the run goes on from.
    std::unique_ptr<JournalFile> file = JournalFile::openToAppend(path);
    if (!file && errno == EWOULDBLOCK) {
        return failed(name + "the card journal is in use by another run");
    }
    const int openError = file ? 0 : errno;
    const FileRead read = readJournalFile(file ? file->path() : path);
    if (!read.bytes) {
        return failed(name + read.error);
    }
    RunJournal journal;
    journal.replay = readJournal(*read.bytes);
    if (const std::optional<std::string> refusal = resumeRefusal(*journal.replay)) {
        return failed(name + *refusal);
    }
    if (journal.replay->header) journal.settings = journal.replay->header->settings;
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    // The replay that picked it, when it is still what the file holds.
    journal.plan = newest && newest->bytes == *read.bytes
                       ? planResume(*journal.replay, *read.bytes, settingsFile, newest->replay)
                       : planResume(*journal.replay, *read.bytes, settingsFile);
    if (journal.plan.finished) {
        return failed(name + "the run of this journal came to its end; there is nothing to resume");
    }
    if (!file) {
        return failed(name + "cannot be opened to go on with it: " + std::strerror(openError));
    }
    if (journal.plan.stop && journal.plan.stop->cut && !file->replaceTail(*journal.plan.stop->cut, journal.plan.tail)) {
        return failed(name + "the lines that cannot be replayed could not be set aside: " +
                      (errno == EMLINK ? "the journal has other names (hard links)" : std::strerror(errno)));
    }
    // The program chose it, from its folder of journals: the notice says which.
    if (newest) {
        std::vector<std::string>& notice = journal.plan.notice;
        if (!notice.empty()) notice.insert(notice.begin(), "");
        notice.insert(notice.begin(), "Going on with the card journal " + printable(path.filename().string()));
    }
    journal.file = std::move(file);
    // What the file holds now, without reading it again.
    const std::string held = resumedJournalText(journal.plan, *read.bytes);
    journal.linesBefore = static_cast<int>(std::count(held.begin(), held.end(), '\n'));
    return journal;
}

}  // namespace zeltran
