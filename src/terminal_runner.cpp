// A run on the terminal, new or resumed, with its journal and the card
// library.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/printable.hpp"
#include "feed/library_tap.hpp"
#include "journal/journal_format.hpp"
#include "journal/journal_reader.hpp"
#include "platform/cups_printer.hpp"
#include "platform/curses_display.hpp"
#include "platform/journal_files.hpp"
#include "platform/real_clock.hpp"
#include "platform/results_file_system.hpp"
#include "platform/settings_file_system.hpp"
#include "platform/terminal_errors.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_session.hpp"
#include "replay/journal_replay.hpp"
#include "replay/journal_summary.hpp"
#include "replay/journaled_run.hpp"
#include "replay/recorded_settings.hpp"
#include "replay/resume_plan.hpp"
#include "runners.hpp"

namespace zeltran {

namespace fs = std::filesystem;

namespace {

// What the run on the terminal keeps its answers in, and what it replays.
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

int linesOf(const fs::path& path) {
    const FileRead read = readJournalFile(path);
    return read.bytes ? static_cast<int>(std::count(read.bytes->begin(), read.bytes->end(), '\n')) : 0;
}

// The journal written last that holds an answer, whose run was started in
// this folder and has not come to its end, and that no other run holds. A
// journal of version 1 does not say where it was started: it is resumed
// only by its name.
struct PickedJournal {
    fs::path path;
    // As it was read and replayed to tell that it was not finished.
    std::string bytes;
    ReplayRun replay;
};

std::optional<PickedJournal> newestJournal() {
    const std::optional<fs::path> folder = stateFolder();
    if (!folder) return std::nullopt;
    const std::string here = workingFolder();
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    for (const fs::path& path : journalsNewestFirst(*folder)) {
        if (journalInUse(path)) continue;
        const FileRead read = readJournalFile(path);
        if (!read.bytes) continue;
        const JournalRead journal = readJournal(*read.bytes);
        if (journal.entries.empty() || !journal.header || journal.header->folder != here) continue;
        PickedJournal picked{path, *read.bytes, {}};
        if (!summarizeJournal(journal, settingsFile, &picked.replay).finished) return picked;
    }
    return std::nullopt;
}

// The journal to resume, ready to be replayed and continued; a message
// when there is none to resume.
std::optional<RunJournal> resumedJournal(const CommandLine& line, std::string& error) {
    fs::path path = line.file;
    std::optional<PickedJournal> newest;
    if (path.empty()) {
        newest = newestJournal();
        if (!newest) {
            const std::optional<fs::path> folder = stateFolder();
            error = "no card journal to resume in " +
                    (folder ? printable(folder->string()) : std::string("the state folder")) +
                    " that was started in this folder (zeltran --journals lists them)";
            return std::nullopt;
        }
        path = newest->path;
    }
    const std::string name = printable(path.string()) + ": ";
    // Held from before it is read until the run ends: what is read is what
    // the run goes on from.
    std::unique_ptr<JournalFile> file = JournalFile::openToAppend(path);
    if (!file && errno == EWOULDBLOCK) {
        error = name + "the card journal is in use by another run";
        return std::nullopt;
    }
    const int openError = file ? 0 : errno;
    const FileRead read = readJournalFile(file ? file->path() : path);
    if (!read.bytes) {
        error = name + read.error;
        return std::nullopt;
    }
    RunJournal journal;
    journal.replay = readJournal(*read.bytes);
    // Answers typed after a header that does not read would not read either.
    if (const auto& stop = journal.replay->stop; stop && ((stop->line == 1 && stop->fault != JournalFault::cutShort) ||
                                                          (journal.replay->version >= 2 && !journal.replay->header))) {
        error = name + "line " + std::to_string(stop->line) + " " + std::string(journalFaultText(stop->fault));
        return std::nullopt;
    }
    if (journal.replay->header) journal.settings = journal.replay->header->settings;
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    // The replay that picked it, when it is still what the file holds.
    journal.plan = newest && newest->bytes == *read.bytes
                       ? planResume(*journal.replay, *read.bytes, settingsFile, newest->replay)
                       : planResume(*journal.replay, *read.bytes, settingsFile);
    if (journal.plan.finished) {
        error = name + "the run of this journal came to its end; there is nothing to resume";
        return std::nullopt;
    }
    if (!file) {
        error = name + "cannot be opened to go on with it: " + std::strerror(openError);
        return std::nullopt;
    }
    if (journal.plan.stop && journal.plan.stop->cut && !file->replaceTail(*journal.plan.stop->cut, journal.plan.tail)) {
        error = name + "the lines that cannot be replayed could not be set aside: " +
                (errno == EMLINK ? "the journal has other names (hard links)" : std::strerror(errno));
        return std::nullopt;
    }
    // The program chose it, from its folder of journals: the notice says which.
    if (newest) {
        std::vector<std::string>& notice = journal.plan.notice;
        if (!notice.empty()) notice.insert(notice.begin(), "");
        notice.insert(notice.begin(), "Going on with the card journal " + printable(path.filename().string()));
    }
    journal.file = std::move(file);
    journal.linesBefore = linesOf(path);
    return journal;
}

constexpr const char* libraryNotice = "The card library could not be opened -- going on without it.";

// The card library of a run on the terminal: none with --no-library, and
// none, with a notice and the reason, when it cannot be opened.
struct RunLibrary {
    std::unique_ptr<SqliteCardLibrary> library;
    std::string error;
};

RunLibrary runLibrary(const CommandLine& line) {
    RunLibrary library;
    if (!line.noLibrary) library.library = openLibrary(line, SqliteCardLibrary::Use::write, library.error);
    return library;
}

int runJournaled(RunJournal journal, const CommandLine& line) {
    TerminalSession session;
    // Opened under the session's signal relay: a write past the file-size
    // limit then fails as a write, and the run goes on without the library.
    const RunLibrary library = runLibrary(line);
    CursesDisplay display(session.unicode(), session.colour());
    RealClock clock;
    TerminalKeys keys(session, display, clock);
    CupsPrinter printer;
    printer.giveUpWhen(session.wakeFd(), [&session] { return session.endingSignalPending(); });
    ResultsFileSystem files;
    files.onSignal(session.wakeFd(), [&keys] { keys.takeSignals(); });
    SettingsFileSystem folderFile(journal.newRun ? SettingsFileSystem::WhenMissing::create
                                                 : SettingsFileSystem::WhenMissing::leave);
    RecordingSettingsFile newRunFile(folderFile, [&folderFile] { return folderFile.wasMissing(); });
    std::optional<RecordedSettingsFile> recorded;
    if (journal.settings) recorded.emplace(*journal.settings);
    SettingsFile& settingsFile = journal.newRun ? static_cast<SettingsFile&>(newRunFile)
                                 : recorded     ? static_cast<SettingsFile&>(*recorded)
                                                : folderFile;
    std::optional<LibraryTap> tap;
    JournalStore* store = journal.file.get();
    if (library.library) {
        // A new journal is made with its first answer: its name is asked for late.
        tap.emplace(*library.library, [&file = journal.file] {
            std::error_code absoluteError;
            return file ? fs::absolute(file->path(), absoluteError).string() : std::string();
        });
        if (journal.file) store = tap->counting(*journal.file, journal.linesBefore);
        if (journal.replay) tap->replays(*journal.replay, journal.plan.replayLimit);
    }
    JournaledRun run(Devices{display, keys, clock, printer, files, settingsFile}, store, std::move(journal.replay),
                     journal.plan.replayLimit);
    if (journal.newRun) {
        run.setJournalHeader([&newRunFile] { return journalHeader({workingFolder(), newRunFile.recorded()}); });
    }
    if (!library.error.empty()) journal.startNotice.push_back(libraryNotice);
    run.setStartNotice(std::move(journal.startNotice));
    run.setResumeNotice(std::move(journal.plan.notice));

    int status = exitFailed;
    bool terminalLost = false;
    std::string error;
    try {
        RaceRated raceRated;
        if (tap) {
            raceRated = [&tap](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
                tap->raceRated(card, table, ratedCount);
            };
        }
        status = run.run(raceRated) == RunEnd::farewell ? exitOk : exitFailed;
    } catch (const TerminalLost&) {
        terminalLost = true;
    } catch (const Interrupted&) {
    } catch (const std::exception& e) {
        // Every other Fault, and the standard library's own (no memory).
        error = e.what();
    }
    // The last screen stays readable above the shell prompt, as the
    // farewell line or a failure message should.
    session.restore(terminalLost ? std::string() : session.lastScreenText(run.console().screen()));
    if (!error.empty()) std::fprintf(stderr, "zeltran: %s\n", error.c_str());
    if (journal.file && journal.file->stopped()) {
        const char* why = std::strerror(journal.file->error());
        if (journal.file->path().empty())
            std::fprintf(stderr, "zeltran: the card journal could not be created: %s\n", why);
        else
            std::fprintf(stderr, "zeltran: %s: the card journal stopped: %s; later answers are not in it\n",
                         printable(journal.file->path().string()).c_str(), why);
    }
    if (!library.error.empty()) std::fprintf(stderr, "zeltran: %s\n", library.error.c_str());
    if (tap) {
        for (const std::string& fault : tap->faults()) std::fprintf(stderr, "zeltran: %s\n", fault.c_str());
        for (const std::string& kept : tap->keptAside()) std::fprintf(stderr, "zeltran: %s\n", kept.c_str());
    }
    return status;
}

}  // namespace

int runOnTerminal(const CommandLine& line) {
    if (!isatty(STDIN_FILENO)) {
        std::fputs("zeltran: standard input is not a terminal; run it in a terminal window.\n", stderr);
        return exitFailed;
    }
    try {
        RunJournal journal;
        if (line.mode == Mode::resume) {
            std::string error;
            std::optional<RunJournal> resumed = resumedJournal(line, error);
            if (!resumed) {
                std::fprintf(stderr, "zeltran: %s\n", error.c_str());
                return exitFailed;
            }
            journal = std::move(*resumed);
        } else {
            journal = newJournal(line);
        }
        return runJournaled(std::move(journal), line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zeltran: %s\n", e.what());
        return exitFailed;
    }
}

}  // namespace zeltran
