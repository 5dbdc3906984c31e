#pragma once
// Card journals in the file system: the folder they are kept in, one file
// per run named by its start time, appends that reach the disk before the
// answer is used, and the reading and mending a resume needs. A journal
// open to append is held by its run: no other run can take it as well.
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/answer_journal.hpp"

namespace zeltran {

class JournalFile : public JournalStore {
public:
    // A new journal at `path`, mode 0600, never over a file that exists.
    // The file is made when the first lines come, after `header`, so that
    // a run that ends with no answer leaves none. Nothing, with errno set,
    // when it is plain already that it cannot be made.
    static std::unique_ptr<JournalFile> create(const std::filesystem::path& path, std::string header = {});
    // An existing file, to append to; through a symbolic link, the file it
    // leads to. Nothing, with errno set, when it cannot be opened;
    // EWOULDBLOCK when another run holds it.
    static std::unique_ptr<JournalFile> openToAppend(const std::filesystem::path& path);
    ~JournalFile() override;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Writes the lines and syncs them to the disk. After a failure the file
    // is cut back to its length before the append, so it ends on a whole
    // line, and closed; every later append does nothing.
    void append(std::string_view lines) override;
    bool stopped() const override { return stopped_; }
    // The errno of the failure that stopped it.
    int error() const { return error_; }
    // For a new journal, empty until it is made.
    const std::filesystem::path& path() const { return path_; }

    // Puts the first `keep` bytes of the file and then `tail` in its
    // place, in one step: a crash leaves either the old file or the new
    // one, and the new one is held as the old one was. False, with errno
    // set, when it cannot; EMLINK for a file of more than one name (hard
    // links), which would keep the old lines under its other names.
    bool replaceTail(std::size_t keep, std::string_view tail);

private:
    // The names a new journal may take, the first free one; empty past the last.
    using Names = std::function<std::filesystem::path(int attempt)>;
    friend std::unique_ptr<JournalFile> createRunJournal(const std::filesystem::path&, std::time_t, std::string);

    JournalFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    JournalFile(Names names, std::string header) : names_(std::move(names)), header_(std::move(header)) {}
    bool make();
    void stop();

    int fd_ = -1;
    bool stopped_ = false;
    std::filesystem::path path_;
    Names names_;
    std::string header_;
    int error_ = 0;
};

// Whether a run holds the journal now: it is being written.
bool journalInUse(const std::filesystem::path& path);

// $XDG_STATE_HOME/zeltran (when it names an absolute path), else
// $HOME/.local/state/zeltran; nothing without either.
std::optional<std::filesystem::path> journalFolder(const char* xdgStateHome, const char* home);

// "2026-12-21_02-03-59.journal"; a second run in the same second gets
// "-2" before the extension, and so on.
std::string journalName(const std::tm& startedAt, int attempt = 1);

// A new journal in the folder, named by the local start time, made as
// JournalFile::create makes one.
std::unique_ptr<JournalFile> createRunJournal(const std::filesystem::path& folder, std::time_t startedAt,
                                              std::string header = {});

// The journals of the folder, the one written last first.
std::vector<std::filesystem::path> journalsNewestFirst(const std::filesystem::path& folder);

// The bytes of a plain file of reasonable size, or a message on why not.
struct FileRead {
    std::optional<std::string> bytes;
    std::string error;
};
FileRead readJournalFile(const std::filesystem::path& path);
// A results file for --import-results, which may be larger than a journal.
FileRead readResultsFile(const std::filesystem::path& path);
// The first `most` bytes of a plain file of any size (a data file).
FileRead readFileStart(const std::filesystem::path& path, std::size_t most);

}  // namespace zeltran
