// The modes that write to standard output and touch no terminal: a
// journal's reports, CSV or explanation, and the list of journals.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printable.hpp"
#include "journal/journal_reader.hpp"
#include "platform/journal_files.hpp"
#include "platform/settings_file_system.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journal_summary.hpp"
#include "runners.hpp"
#include "stats/model_text.hpp"
#include "stats_modes/stats_modes.hpp"

namespace zeltran {

namespace fs = std::filesystem;

void writeOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void writeErr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }
void report(std::string_view what) { writeErr(problemLine(what)); }
void report(std::string_view file, std::string_view what) { writeErr(problemLine(file, what)); }

bool flushOut() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    report("standard output could not be written");
    return false;
}

std::optional<fs::path> stateFolder() { return journalFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

namespace {

// The journal's bytes; nothing, said on standard error, when it cannot be read.
std::optional<std::string> journalBytes(const std::string& file) {
    FileRead read = readJournalFile(file);
    if (!read.bytes) report(file, read.error);
    return std::move(read.bytes);
}

int runBatch(BatchKind kind, const std::string& file, const std::string& bytes, const RaceChances& chances = {}) {
    // A replay creates no ZELTRAN.CFG.
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    const int status = writeBatch(kind, file, bytes, settingsFile, writeOut, writeErr, chances);
    return flushOut() ? status : exitFailed;
}

int runBatch(BatchKind kind, const std::string& file) {
    const std::optional<std::string> bytes = journalBytes(file);
    return bytes ? runBatch(kind, file, *bytes) : exitFailed;
}

}  // namespace

int runReport(const CommandLine& line) { return runBatch(BatchKind::report, line.file); }
int runCsv(const CommandLine& line) { return runBatch(BatchKind::csv, line.file); }
// The ranking orders the horses by fair chance too when the card library
// has a model; one it cannot read is said, and the rest explained. The
// journal is read first: without it there is nothing to fit a model for.
int runExplain(const CommandLine& line) {
    const std::optional<std::string> bytes = journalBytes(line.file);
    if (!bytes) return exitFailed;
    std::optional<OddsModel> model;
    if (!line.noLibrary) {
        Outcome<OddsModel> fitted = libraryOddsModel(line);
        if (fitted)
            model = std::move(*fitted);
        else
            report(*fitted.problem());
    }
    if (!model || !tooFewForModel(*model).empty()) return runBatch(BatchKind::explain, line.file, *bytes);
    return runBatch(BatchKind::explain, line.file, *bytes,
                    [&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
                        return tableChances(*model, card, table, ratedCount);
                    });
}

int runJournals(const CommandLine&) {
    const std::optional<fs::path> folder = stateFolder();
    if (!folder) {
        report("neither XDG_STATE_HOME nor HOME names the folder of the card journals");
        return exitFailed;
    }
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    std::vector<ListedJournal> journals;
    for (const fs::path& path : journalsNewestFirst(*folder)) {
        ListedJournal listed{path.filename().string(), {}, journalInUse(path)};
        const FileRead read = readJournalFile(path);
        if (read.bytes) listed.summary = summarizeJournal(readJournal(*read.bytes), settingsFile);
        journals.push_back(std::move(listed));
    }
    writeOut(journalListing(folder->string(), journals));
    return flushOut() ? exitOk : exitFailed;
}

}  // namespace zeltran
