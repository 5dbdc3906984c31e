#include "replay/batch_modes.hpp"

#include <cstdint>
#include <string>

#include "console/journal_keys.hpp"
#include "console/printable.hpp"
#include "explain/card_recorder.hpp"
#include "journal/journal_format.hpp"
#include "journal/journal_reader.hpp"
#include "numbers/exit_status.hpp"
#include "replay/journal_replay.hpp"
#include "table/figures_csv.hpp"
#include "table/race_report.hpp"

namespace zeltran {
namespace {

// What a past-performance file decided, horse by horse in the order of the
// journal's names: each note of its rules, for the answer after it.
std::vector<std::vector<FileReason>> fileReasonsByHorse(const JournalRead& read) {
    std::vector<std::vector<FileReason>> horses;
    std::size_t note = 0;
    for (const JournalEntry& entry : read.entries) {
        if (entry.key == keyName(JournalKey::name)) horses.emplace_back();
        for (; note < read.notes.size() && read.notes[note].line < entry.line; ++note) {
            const std::string_view text = read.notes[note].text;
            if (!horses.empty() && text.starts_with(fileReasonNote))
                horses.back().push_back({std::string(entry.key), std::string(text.substr(fileReasonNote.size()))});
        }
    }
    return horses;
}

}  // namespace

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
    const JournalRead read = readJournal(journalText);
    const std::vector<std::vector<FileReason>> reasons =
        kind == BatchKind::explain ? fileReasonsByHorse(read) : std::vector<std::vector<FileReason>>{};
    std::size_t horsesExplained = 0;
    bool titled = false;
    const auto explain = [&](ExplainedRace race) {
        if (!titled) out(explainTitle(race.card));
        titled = true;
        for (ExplainedHorse& horse : race.horses) {
            if (horsesExplained < reasons.size()) horse.fileReasons = reasons[horsesExplained];
            ++horsesExplained;
        }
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
    const ReplayRun run = replayJournal(read, settingsFile, raceRated, SIZE_MAX, rate);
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
