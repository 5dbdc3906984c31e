// A run on the terminal, new or resumed, with its journal and the card
// library.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "feed/library_tap.hpp"
#include "journal/journal_format.hpp"
#include "library/library_on_first_use.hpp"
#include "platform/settings_file_system.hpp"
#include "replay/journaled_run.hpp"
#include "replay/recorded_settings.hpp"
#include "run_journal.hpp"
#include "runners.hpp"
#include "terminal_run/real_terminal.hpp"

namespace zeltran {

namespace fs = std::filesystem;

namespace {

constexpr const char* libraryNotice = "The card library could not be opened -- going on without it.";

using RunLibrary = Outcome<std::unique_ptr<CardLibrary>>;

// The card library of a run on the terminal: none with --no-library, and
// none, with a notice and the reason, when it cannot be opened. A file a
// writer left checked, as it is still, is opened at the first race stored:
// the title need not wait for it.
RunLibrary runLibrary(const CommandLine& line) {
    if (line.noLibrary) return std::unique_ptr<CardLibrary>();
    if (const std::optional<fs::path> path = libraryPath(line)) {
        const std::optional<fs::path> pageCheck = libraryPageCheck(*path);
        if (pageCheck && SqliteCardLibrary::knownSound(*path, *pageCheck)) {
            return std::unique_ptr<CardLibrary>(std::make_unique<LibraryOnFirstUse>([path = *path, pageCheck] {
                return std::make_unique<SqliteCardLibrary>(path, SqliteCardLibrary::Use::write, pageCheck);
            }));
        }
    }
    OpenedLibrary opened = openLibrary(line, SqliteCardLibrary::Use::write);
    if (!opened) return failed(*opened.problem());
    return std::unique_ptr<CardLibrary>(std::move(*opened));
}

int runJournaled(RunJournal journal, const CommandLine& line) {
    TerminalSession session;
    // Opened under the session's signal relay: a write past the file-size
    // limit then fails as a write, and the run goes on without the library.
    const RunLibrary library = runLibrary(line);
    RealDevices real(session);
    SettingsFileSystem folderFile(journal.newRun ? SettingsFileSystem::WhenMissing::create
                                                 : SettingsFileSystem::WhenMissing::leave);
    RecordingSettingsFile newRunFile(folderFile, [&folderFile] { return folderFile.wasMissing(); });
    std::optional<RecordedSettingsFile> recorded;
    if (journal.settings) recorded.emplace(*journal.settings);
    SettingsFile& settingsFile = journal.newRun ? static_cast<SettingsFile&>(newRunFile)
                                 : recorded     ? static_cast<SettingsFile&>(*recorded)
                                                : folderFile;
    std::optional<LibraryTap> tap;
    if (library && *library) {
        // A new journal is made with its first answer: its name is asked for late.
        tap.emplace(**library, [&file = journal.file] {
            std::error_code absoluteError;
            return file ? fs::absolute(file->path(), absoluteError).string() : std::string();
        });
        if (journal.replay) tap->replays(*journal.replay, journal.plan.replayLimit);
    }
    JournaledRun run(real.devices(settingsFile), journal.file.get(), std::move(journal.replay),
                     journal.plan.replayLimit);
    if (tap && journal.file) run.observeJournal(*tap, journal.linesBefore);
    if (journal.newRun) {
        run.setJournalHeader([&newRunFile] { return journalHeader({workingFolder(), newRunFile.recorded()}); });
    }
    if (!library) journal.startNotice.push_back(libraryNotice);
    run.setStartNotice(std::move(journal.startNotice));
    run.setResumeNotice(std::move(journal.plan.notice));

    const DialogueEnd end = endOfDialogue(
        [&] {
            RaceRated raceRated;
            if (tap) {
                raceRated = [&tap](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
                    tap->raceRated(card, table, ratedCount);
                };
            }
            return run.run(raceRated) == RunEnd::farewell ? exitOk : exitFailed;
        },
        exitFailed);
    // The last screen stays readable above the shell prompt, as the
    // farewell line or a failure message should.
    session.restore(end.terminalLost ? std::string() : session.lastScreenText(run.console().screen()));
    if (!end.error.empty()) report(end.error);
    if (journal.file && journal.file->stopped()) {
        const std::string why = std::strerror(journal.file->error());
        if (journal.file->path().empty())
            report("the card journal could not be created: " + why);
        else
            report(journal.file->path().string(), "the card journal stopped: " + why + "; later answers are not in it");
    }
    if (!library) report(*library.problem());
    if (tap) {
        for (const std::string& fault : tap->faults()) report(fault);
        for (const std::string& kept : tap->keptAside()) report(kept);
    }
    return end.status;
}

int runTerminal(const CommandLine& line, bool resume) {
    if (!refuseUnlessTerminal(STDIN_FILENO, stderr)) return exitFailed;
    try {
        RunJournal journal;
        if (resume) {
            Outcome<RunJournal> resumed = resumedJournal(line);
            if (!resumed) {
                report(*resumed.problem());
                return exitFailed;
            }
            journal = std::move(*resumed);
        } else {
            journal = newJournal(line);
        }
        return runJournaled(std::move(journal), line);
    } catch (const std::exception& e) {
        report(e.what());
        return exitFailed;
    }
}

}  // namespace

int runOnTerminal(const CommandLine& line) { return runTerminal(line, false); }
int runResume(const CommandLine& line) { return runTerminal(line, true); }

}  // namespace zeltran
