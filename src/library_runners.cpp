// The modes that work on the card library alone: --import, --export and
// --import-results;
// and the library as every mode opens it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/printable.hpp"
#include "feed/library_export.hpp"
#include "feed/library_import.hpp"
#include "library/library_location.hpp"
#include "platform/journal_files.hpp"
#include "platform/model_cache_files.hpp"
#include "platform/settings_file_system.hpp"
#include "results/results_import.hpp"
#include "runners.hpp"

namespace zeltran {

namespace fs = std::filesystem;

std::optional<fs::path> libraryPath(const CommandLine& line) {
    if (line.library) return fs::path(*line.library);
    return defaultLibraryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::optional<fs::path> libraryPageCheck(const fs::path& library) {
    return pageCheckPath(library, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

OpenedLibrary openLibrary(const CommandLine& line, SqliteCardLibrary::Use use) {
    const std::optional<fs::path> path = libraryPath(line);
    if (!path) return failed("no place for the card library: neither XDG_DATA_HOME nor HOME is set");
    const bool writer = use == SqliteCardLibrary::Use::write;
    // A folder that cannot be made is named when the file cannot be opened.
    if (!line.library && writer) makeLibraryFolder(*path);
    try {
        return std::make_unique<SqliteCardLibrary>(*path, use, writer ? libraryPageCheck(*path) : std::nullopt);
    } catch (const LibraryFault& fault) {
        return failed(fault.message);
    }
}

OpenedLibrary openLibraryToRead(const CommandLine& line) {
    const std::optional<fs::path> path = libraryPath(line);
    std::error_code missing;
    if (!line.library && path && !fs::exists(*path, missing))
        return std::make_unique<SqliteCardLibrary>(":memory:", SqliteCardLibrary::Use::read);
    return openLibrary(line, SqliteCardLibrary::Use::read);
}

namespace {

// A write past the file-size limit (ulimit -f) is then a failed write,
// which the library answers with its message, instead of the end of the
// program; a run on the terminal has its signal relay for that.
void writeFailuresAsFaults() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace

int runImport(const CommandLine& line) {
    writeFailuresAsFaults();
    const OpenedLibrary library = openLibrary(line, SqliteCardLibrary::Use::write);
    if (!library) {
        report(*library.problem());
        return exitFailed;
    }
    // A replay creates no ZELTRAN.CFG.
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    int status = exitOk;
    for (const std::string& file : line.files) {
        const FileRead read = readJournalFile(file);
        const std::string shown = printable(file);
        if (!read.bytes) {
            report(file, read.error);
            status = exitFailed;
            continue;
        }
        std::error_code absoluteError;
        const fs::path name = fs::absolute(file, absoluteError);
        const JournalImport import = importJournal(*read.bytes, name.string(), settingsFile, **library);
        std::printf("%s: %s\n", shown.c_str(), importCounts(import).c_str());
        for (const std::string& kept : import.keptAside) std::printf("%s: %s\n", shown.c_str(), kept.c_str());
        // An import cut short has told what it stored.
        std::fflush(stdout);
        if (import.fault) {
            const bool one = import.notStored == 1;
            report(*import.fault + "; " + std::to_string(import.notStored) + (one ? " race of " : " races of ") +
                   shown + (one ? " was" : " were") + " not stored");
            status = exitFailed;
        }
        if (import.refusal) {
            report(file, *import.refusal);
            status = exitFailed;
        }
    }
    return flushOut() ? status : exitFailed;
}

int runExport(const CommandLine& line) {
    const OpenedLibrary library = openLibraryToRead(line);
    std::string error = library.problem().value_or("");
    try {
        if (library) exportLibrary(**library, writeOut);
    } catch (const LibraryFault& fault) {
        error = fault.message;
    }
    if (!error.empty()) {
        std::fflush(stdout);
        report(error);
        return exitFailed;
    }
    return flushOut() ? exitOk : exitFailed;
}

int runImportResults(const CommandLine& line) {
    writeFailuresAsFaults();
    const FileRead read = readResultsFile(line.file);
    if (!read.bytes) {
        report(line.file, read.error);
        return exitFailed;
    }
    const OpenedLibrary library = openLibrary(line, SqliteCardLibrary::Use::write);
    if (!library) {
        report(*library.problem());
        return exitFailed;
    }
    try {
        const Outcome<int> races = importResults(*read.bytes, **library);
        if (!races) {
            report(line.file, *races.problem() + "; nothing was imported");
            return exitFailed;
        }
        std::printf("%s: results of %d %s stored\n", printable(line.file).c_str(), *races,
                    *races == 1 ? "race" : "races");
    } catch (const LibraryFault& fault) {
        report(fault.message);
        return exitFailed;
    }
    return flushOut() ? exitOk : exitFailed;
}

}  // namespace zeltran
