// --pp: past-performance files, each card typed through the dialogue into a
// journal of its own and the card library; a file that cannot be used
// leaves neither.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/printable.hpp"
#include "feed/library_import.hpp"
#include "pastperf/pp_file.hpp"
#include "platform/journal_files.hpp"
#include "platform/settings_file_system.hpp"
#include "pp_modes/pp_mode.hpp"
#include "runners.hpp"

namespace zeltran {

namespace fs = std::filesystem;

namespace {

// The card's journal in the folder, whole; its name, or nothing (and the
// message said) with no file left.
std::optional<fs::path> writeJournal(const fs::path& folder, const std::string& text) {
    std::unique_ptr<JournalFile> journal = createRunJournal(folder, std::time(nullptr));
    if (journal) journal->append(text);
    if (journal && !journal->stopped()) {
        std::error_code error;
        return fs::absolute(journal->path(), error);
    }
    const std::string why = journal ? std::strerror(journal->error()) : std::strerror(errno);
    if (journal && !journal->path().empty()) {
        std::error_code error;
        fs::remove(journal->path(), error);
    }
    report(folder.string(), "the card journal could not be written: " + why);
    return std::nullopt;
}

}  // namespace

int runPastPerformances(const CommandLine& line) {
    // A write past the file-size limit is a failed write, not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::optional<fs::path> folder = stateFolder();
    if (!folder) {
        report("neither XDG_STATE_HOME nor HOME names the folder of the card journals");
        return exitFailed;
    }
    std::unique_ptr<SqliteCardLibrary> library;
    if (!line.noLibrary) {
        OpenedLibrary opened = openLibrary(line, SqliteCardLibrary::Use::write);
        if (!opened) {
            report(*opened.problem());
            return exitFailed;
        }
        library = std::move(*opened);
    }
    std::error_code hereError;
    const std::string here = fs::current_path(hereError).string();
    // Read as a run reads it; a batch mode creates no ZELTRAN.CFG.
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    int status = exitOk;
    for (const std::string& file : line.files) {
        const FileRead read = readFileStart(file, pastperf::largestFile + 1);
        if (!read.bytes) {
            report(file, read.error);
            status = exitFailed;
            continue;
        }
        const PastPerformancesRun run = typePastPerformances(
            *read.bytes, line.ppRaces, settingsFile, [&settingsFile] { return settingsFile.wasMissing(); }, here);
        if (!run) {
            report(pastperf::faultText(file, *run.problem()));
            status = exitFailed;
            continue;
        }
        const std::optional<fs::path> journal = writeJournal(*folder, run->journal);
        if (!journal) {
            status = exitFailed;
            continue;
        }
        writeOut(printable(journal->string()) + "\n");
        for (const std::string& raceLine : run->lines) writeOut(raceLine + "\n");
        if (!library) continue;
        try {
            const JournalImport import = importJournal(run->journal, journal->string(), settingsFile, *library);
            for (const std::string& kept : import.keptAside) report(journal->string(), kept);
            if (import.problem) {
                report(journal->string(), *import.problem);
                status = exitFailed;
            }
        } catch (const LibraryFault& fault) {
            report(fault.message);
            status = exitFailed;
        }
    }
    return flushOut() ? status : exitFailed;
}

}  // namespace zeltran
