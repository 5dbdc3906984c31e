#include "replay/batch_modes.hpp"

#include <string>

#include "output/race_report.hpp"
#include "output/results_csv.hpp"
#include "replay/journal_replay.hpp"

namespace zeltran {

int writeBatch(BatchKind kind, std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
               const WriteText& out, const WriteText& err) {
    if (kind == BatchKind::csv) out(resultsCsvHeader());
    const ReplayRun run = replayJournal(
        readJournal(journalText), settingsFile, [&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
            out(kind == BatchKind::report ? reportBytes(raceReport(card, table, ratedCount, fileClosingLines))
                                          : resultsCsvRows(card, table, ratedCount));
        });
    const std::string file = "zeltran: " + std::string(fileName) + ": ";
    if (run.runEnd == RunEnd::generalFailure) {
        err(file + "the run of this journal ended with the general failure; the race it was in is not reported\n");
        return 0;
    }
    if (!run.end) return 0;
    err(file + replayEndText(*run.end) + "\n");
    // A journal of a run that was stopped simply ends: what it holds is reported.
    return run.end->kind == ReplayEnd::Kind::done ? 0 : 1;
}

}  // namespace zeltran
