#include "stats_modes/stats_modes.hpp"

#include <algorithm>
#include <optional>

#include "betting/backtest_text.hpp"
#include "betting/walk_forward.hpp"
#include "console/printable.hpp"
#include "feed/library_rows.hpp"
#include "numbers/conversions.hpp"
#include "numbers/exit_status.hpp"
#include "stats/card_overview.hpp"
#include "stats/figure_stats.hpp"
#include "stats/model_check.hpp"
#include "stats/model_rows.hpp"
#include "stats/model_text.hpp"
#include "stats/odds_model.hpp"
#include "stats/odds_text.hpp"
#include "stats/second_stage.hpp"
#include "stats/stats_csv.hpp"
#include "stats/stats_numbers.hpp"
#include "stats/stats_text.hpp"
#include "stats_modes/journal_card.hpp"
#include "stats_modes/library_races.hpp"

namespace zeltran {
namespace {

void writeLines(const std::vector<std::string>& lines, const WriteText& out) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\n");
    out(text);
}

// The journal's races, with what --report would say of where it stopped
// on `err`; none, and said so, for a journal with no finished race.
std::optional<JournalCard> cardOf(std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
                                  const WriteText& err) {
    JournalCard card = journalCard(journalText, settingsFile);
    if (card.refusal) err(problemLine(fileName, *card.refusal));
    if (card.unfinished) err(problemLine(fileName, *card.unfinished));
    if (!card.races.empty()) return card;
    // A journal that does not fit has said why.
    if (!card.refusal) err(problemLine(fileName, "no race of this journal reached its results table"));
    return std::nullopt;
}

// The tote board's odds on the card's horses; false, and said so, for a
// line that names a race or horse the card has not.
bool withTote(JournalCard& card, const CardPublic& crowd, const WriteText& err) {
    if (!crowd.tote) return true;
    const Outcome<int> matched = applyToteBoard(*crowd.tote, card.races);
    if (!matched) err(problemLine(printable(crowd.toteFile), *matched.problem()));
    return matched.ok();
}

// The lines of tooFewForModel as one message.
std::string tooFewMessage(const OddsModel& model) {
    std::string text;
    for (const std::string& line : tooFewForModel(model)) text += (text.empty() ? "" : " ") + line;
    return text;
}

}  // namespace

std::string scopeText(const StatsRequest& request) {
    std::string scope;
    const auto add = [&](const std::string& part) { scope += (scope.empty() ? "" : ", ") + part; };
    const RaceFilter& filter = request.filter;
    if (filter.track) add(*filter.track);
    if (filter.length == RaceFilter::Length::sprints) add("sprints");
    if (filter.length == RaceFilter::Length::routes) add("routes");
    if (filter.since && filter.until) {
        add("from " + fullDate(*filter.since) + " to " + fullDate(*filter.until));
    } else if (filter.since) {
        add("from " + fullDate(*filter.since));
    } else if (filter.until) {
        add("to " + fullDate(*filter.until));
    }
    // The track is the command line's, as typed: it must not act on the terminal.
    return scope.empty() ? "every race" : printable(scope);
}

void writeStats(CardLibrary& library, const StatsRequest& request, const WriteText& out, const ModelCacheAt* cached) {
    RaceFilter filter = request.filter;
    filter.withResults = true;
    FigureTally tally;
    // The model's rows, made only when it is fitted.
    ModelRows data;
    PublicRows crowd;
    StatsRace race;
    library.eachRace(filter, [&](const StoredRace& stored) {
        readStatsRace(stored, race);
        tally.add(race);
        if (request.model) crowd.add(race, data);
    });
    const FigureStats stats = tally.figures();
    if (request.csv && !request.model) {
        out(statsCsv(stats));
        return;
    }
    // Every race: the library's own model, the one --odds takes.
    const bool everyRace = request.filter == RaceFilter{};
    std::optional<KeptModel> kept;
    const auto fitted = [&] {
        if (cached && everyRace) kept = keptOrFittedModel(cached->stamp, cached->cache, [&] { return &data; });
        return kept ? kept->model : fitOddsModel(data);
    };
    if (request.csv) {
        const OddsModel model = fitted();
        out(modelCsv(model,
                     tooFewForModel(model).empty() ? fitSecondStage(data, crowd, model.coefficients) : std::nullopt));
        return;
    }
    // The races the filter left out, said when it took none; a filter that
    // leaves none out took them all.
    long long others = 0;
    if (stats.races == 0 && !everyRace) {
        RaceFilter withResults;
        withResults.withResults = true;
        library.eachRace(withResults, [&](const StoredRace& stored) {
            readStatsRace(stored, race);
            others += resultsState(race) == ResultsState::complete;
        });
    }
    if (library.simulated()) out(std::string(simulatedLibraryLine) + "\n");
    writeLines(statsText(stats, scopeText(request), others, request.unicode), out);
    if (!request.model) return;
    out("\n");
    const OddsModel model = fitted();
    // The check's fit on four fifths of the races starts from the fit on them all.
    const bool enough = tooFewForModel(model).empty();
    const std::optional<ModelCheck> check = enough ? checkModel(data, model.coefficients) : std::nullopt;
    writeLines(modelText(model, check, request.unicode), out);
    if (enough) {
        out("\n");
        const std::optional<SecondStage> stage = fitSecondStage(data, crowd, model.coefficients);
        const std::optional<SecondStageCheck> stageCheck =
            stage ? checkSecondStage(data, crowd, model.coefficients) : std::nullopt;
        writeLines(secondStageText(stage, stageCheck, crowd.races(), request.unicode), out);
    }
    if (const std::optional<std::string> line = kept ? keptModelLine(*kept) : std::nullopt) {
        out("\n");
        writeLines(pageLines(*line), out);
    }
}

void writeBacktest(CardLibrary& library, const StatsRequest& request, const WriteText& out) {
    RaceFilter filter = request.filter;
    filter.withResults = true;
    BacktestRaces races;
    StatsRace race;
    library.eachRace(filter, [&](const StoredRace& stored) {
        readStatsRace(stored, race);
        races.add(race);
    });
    const BacktestOptions options;
    const Backtest backtest = races.run(options);
    if (request.csv) {
        out(backtestCsv(backtest));
        return;
    }
    if (library.simulated()) out(std::string(simulatedLibraryLine) + "\n");
    writeLines(backtestText(backtest, options, scopeText(request), request.unicode), out);
}

OddsModel libraryModel(const std::vector<StoredRace>& library) {
    ModelRows data;
    for (const StoredRace& race : library) data.add(statsRaceOf(race));
    return fitOddsModel(data);
}

int writeOdds(std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
              const OddsModel& model, bool csv, const WriteText& out, const WriteText& err, const CardPublic& crowd) {
    std::optional<JournalCard> card = cardOf(fileName, journalText, settingsFile, err);
    if (!card || !withTote(*card, crowd, err)) return exitFailed;
    if (crowd.simulatedLibrary && !csv) out(std::string(simulatedLibraryLine) + "\n");
    if (csv) {
        out(oddsCsvHeader());
        if (!tooFewForModel(model).empty()) err(problemLine(tooFewMessage(model)));
        out(oddsCsvRows(card->races, model, crowd.overlays));
    } else {
        writeLines(oddsText(card->races, model, crowd.overlays), out);
    }
    return card->refusal ? exitFailed : exitOk;
}

std::vector<double> tableChances(const OddsModel& model, const RaceCard& card, const HorseTable& table,
                                 std::int16_t ratedCount) {
    return horseChances(model, statsRaceOf(libraryRace(card, table, ratedCount)));
}

int writeCard(std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
              const OddsModel& model, const WriteText& out, const WriteText& err, const CardPublic& crowd) {
    std::optional<JournalCard> card = cardOf(fileName, journalText, settingsFile, err);
    if (!card || !withTote(*card, crowd, err)) return exitFailed;
    if (crowd.simulatedLibrary) out(std::string(simulatedLibraryLine) + "\n");
    writeLines(cardOverview(card->races, &model, crowd.overlays), out);
    return card->refusal ? exitFailed : exitOk;
}

}  // namespace zeltran
