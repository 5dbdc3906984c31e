#include "replay/batch_modes.hpp"

#include <cstdint>
#include <string>

#include "console/printable.hpp"
#include "explain/card_recorder.hpp"
#include "numbers/exit_status.hpp"
#include "replay/journal_replay.hpp"
#include "table/figures_csv.hpp"
#include "table/race_report.hpp"

namespace zeltran {

int writeBatch(BatchKind kind, std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
               const WriteText& out, const WriteText& err, const RaceChances& chances) {
    // The CSV header goes out with the first rows, so that a journal refused
    // before any race writes nothing; a journal with no race gets it alone.
    bool headed = false;
    const auto csvHeader = [&] {
        if (!headed) out(figuresCsvHeader());
        headed = true;
    };
    // An explanation keeps each horse as its rating ended, and is titled
    // by the card of its first race.
    CardRecorder recorder;
    bool titled = false;
    const auto explain = [&](const ExplainedRace& race) {
        if (!titled) out(explainTitle(race.card));
        titled = true;
        out(explainRace(race));
    };
    const RateHorse rate = kind != BatchKind::explain ? RateHorse(rateHorse) : [&](const HorseContext& horse) {
        recorder.horseStarted(horse);
        rateHorse(horse);
        recorder.horseRated(horse);
    };
    const RaceRated raceRated = [&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
        switch (kind) {
            case BatchKind::report: out(reportBytes(raceReport(card, table, ratedCount, fileClosingLines))); break;
            case BatchKind::csv:
                csvHeader();
                out(figuresCsvRows(card, table, ratedCount));
                break;
            case BatchKind::explain: {
                ExplainedRace race = recorder.raceRated(card, table, ratedCount);
                if (chances) race.chances = chances(card, table, ratedCount);
                explain(race);
                break;
            }
        }
    };
    const ReplayRun run = replayJournal(readJournal(journalText), settingsFile, raceRated, SIZE_MAX, rate);
    const bool refused = run.end && run.end->kind != ReplayEnd::Kind::done;
    if (kind == BatchKind::csv && !refused) csvHeader();
    if (run.runEnd == RunEnd::generalFailure) {
        const std::string which = "the run of this journal ended with the general failure; the race it was in is ";
        if (kind != BatchKind::explain) {
            err(problemLine(fileName, which + "not reported"));
            return exitOk;
        }
        if (const auto stopped = recorder.unfinished()) explain(*stopped);
        err(problemLine(fileName, which + "explained up to the horse that failed"));
        return exitOk;
    }
    if (!run.end) return exitOk;
    err(problemLine(fileName, replayEndText(*run.end)));
    // A journal of a run that was stopped simply ends: what it holds is reported.
    return refused ? exitFailed : exitOk;
}

}  // namespace zeltran
