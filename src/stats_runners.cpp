// --stats, --odds and --card: the card library read, the figures and the
// odds model worked out over its races; the model kept in the cache folder.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "numbers/conversions.hpp"
#include "platform/journal_files.hpp"
#include "platform/model_cache_files.hpp"
#include "platform/settings_file_system.hpp"
#include "platform/terminal_glyphs.hpp"
#include "runners.hpp"
#include "stats/overlays.hpp"
#include "stats_modes/library_races.hpp"
#include "stats_modes/model_cache.hpp"
#include "stats_modes/stats_modes.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;

StatsRequest statsRequest(const CommandLine& line) {
    StatsRequest request;
    if (line.track) request.filter.track = upperCase(*line.track);
    // The command line has read them as dates.
    if (line.since) request.filter.since = static_cast<std::int32_t>(dayNumber(*line.since));
    if (line.until) request.filter.until = static_cast<std::int32_t>(dayNumber(*line.until));
    if (line.sprints) request.filter.length = RaceFilter::Length::sprints;
    if (line.routes) request.filter.length = RaceFilter::Length::routes;
    request.csv = line.csvOut;
    request.model = line.model;
    // Bars as the screens draw their frame: Unicode where the locale has it.
    request.unicode = utf8Locale();
    return request;
}

// The cache folder's record of the library at `path`, under its stamp now.
ModelCacheAt modelCacheAt(const fs::path& path) {
    std::optional<fs::path> cache = modelCachePath(path, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    return {libraryStamp(path),
            {[cache] { return cache ? readModelCache(*cache) : std::nullopt; },
             [cache](const std::string& record) { return cache && writeModelCache(*cache, record); }}};
}

}  // namespace

// The model fitted on the library, kept in the cache folder under the
// library's stamp. A library not made yet has no races and no model.
Outcome<OddsModel> libraryOddsModel(const CommandLine& line) {
    const std::optional<fs::path> path = libraryPath(line);
    std::error_code missing;
    if (!path || (!line.library && !fs::exists(*path, missing))) return OddsModel{};
    const ModelCacheAt at = modelCacheAt(*path);
    // The races with results one at a time, into the model's rows: the
    // library is never held whole. Only a library that cannot be read leaves
    // it without a model.
    std::string problem;
    std::optional<OddsModel> model = cachedOrFittedModel(at.stamp, at.cache, [&](const StatsRaceVisitor& visit) {
        const OpenedLibrary library = openLibrary(line, SqliteCardLibrary::Use::read);
        if (!library) {
            problem = *library.problem();
            return false;
        }
        RaceFilter withResults;
        withResults.withResults = true;
        StatsRace race;
        try {
            (*library)->eachRace(withResults, [&](const StoredRace& stored) {
                readStatsRace(stored, race);
                visit(race);
            });
        } catch (const LibraryFault& fault) {
            problem = fault.message;
            return false;
        }
        return true;
    });
    if (!model) return failed(std::move(problem));
    return std::move(*model);
}

namespace {

using CardWriter = int (*)(const CommandLine&, std::string_view journal, SettingsFile&, const OddsModel&,
                           const CardPublic&);

// Whether the library the model is of says it is simulated; a library that
// cannot say (none yet, or one that does not open) is not.
bool simulatedLibrary(const CommandLine& line) {
    const std::optional<fs::path> path = libraryPath(line);
    std::error_code missing;
    if (!path || !fs::exists(*path, missing)) return false;
    try {
        return SqliteCardLibrary(*path, SqliteCardLibrary::Use::read).simulated();
    } catch (const LibraryFault&) {
        return false;
    }
}

int runOnCard(const CommandLine& line, CardWriter write) {
    const FileRead read = readJournalFile(line.file);
    if (!read.bytes) {
        report(line.file, read.error);
        return exitFailed;
    }
    CardPublic crowd;
    std::optional<std::vector<ToteLine>> tote;
    if (line.tote) {
        const FileRead board = readResultsFile(*line.tote);
        if (!board.bytes) {
            report(*line.tote, board.error);
            return exitFailed;
        }
        Outcome<std::vector<ToteLine>> lines = readToteBoard(*board.bytes);
        if (!lines) {
            report(*line.tote, *lines.problem());
            return exitFailed;
        }
        tote = std::move(*lines);
        crowd.toteFile = *line.tote;
        crowd.tote = &*tote;
    }
    const Outcome<OddsModel> model = libraryOddsModel(line);
    if (!model) {
        report(*model.problem());
        return exitFailed;
    }
    crowd.simulatedLibrary = simulatedLibrary(line);
    crowd.overlays.edge = line.edge.value_or(defaultEdge);
    // A replay creates no ZELTRAN.CFG.
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    const int status = write(line, *read.bytes, settingsFile, *model, crowd);
    return flushOut() ? status : exitFailed;
}

}  // namespace

int runStats(const CommandLine& line) {
    const OpenedLibrary library = openLibraryToRead(line);
    if (!library) {
        report(*library.problem());
        return exitFailed;
    }
    // The model over every race is the odds modes' own: kept for them. Its
    // stamp is of the library as opened: brought up to date, if it was.
    const std::optional<fs::path> path = libraryPath(line);
    std::optional<ModelCacheAt> cached;
    std::error_code missing;
    if (line.model && path && fs::exists(*path, missing)) cached = modelCacheAt(*path);
    try {
        writeStats(**library, statsRequest(line), writeOut, cached ? &*cached : nullptr);
    } catch (const LibraryFault& fault) {
        report(fault.message);
        return exitFailed;
    }
    return flushOut() ? exitOk : exitFailed;
}

int runBacktest(const CommandLine& line) {
    const OpenedLibrary library = openLibraryToRead(line);
    if (!library) {
        report(*library.problem());
        return exitFailed;
    }
    try {
        writeBacktest(**library, statsRequest(line), writeOut);
    } catch (const LibraryFault& fault) {
        report(fault.message);
        return exitFailed;
    }
    return flushOut() ? exitOk : exitFailed;
}

int runOdds(const CommandLine& line) {
    return runOnCard(line, [](const CommandLine& l, std::string_view journal, SettingsFile& settings,
                              const OddsModel& model, const CardPublic& crowd) {
        return writeOdds(l.file, journal, settings, model, l.csvOut, writeOut, writeErr, crowd);
    });
}

int runCard(const CommandLine& line) {
    return runOnCard(line, [](const CommandLine& l, std::string_view journal, SettingsFile& settings,
                              const OddsModel& model, const CardPublic& crowd) {
        return writeCard(l.file, journal, settings, model, writeOut, writeErr, crowd);
    });
}

}  // namespace zeltran
