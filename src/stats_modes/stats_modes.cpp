#include "stats_modes/stats_modes.hpp"

#include <utility>

#include "console/printable.hpp"
#include "output/library_rows.hpp"
#include "stats/card_overview.hpp"
#include "stats/figure_stats.hpp"
#include "stats/model_check.hpp"
#include "stats/model_text.hpp"
#include "stats/odds_model.hpp"
#include "stats/odds_text.hpp"
#include "stats/stats_csv.hpp"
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

// The journal's races, and a message naming the file where it stopped.
JournalCard cardOf(std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
                   const WriteText& err) {
    JournalCard card = journalCard(journalText, settingsFile);
    if (card.problem) err("zeltran: " + std::string(fileName) + ": " + *card.problem + "\n");
    return card;
}

}  // namespace

std::string scopeText(const StatsRequest& request) {
    std::string scope;
    const auto add = [&](const std::string& part) { scope += (scope.empty() ? "" : ", ") + part; };
    if (request.filter.track) add(*request.filter.track);
    if (request.filter.length == RaceFilter::Length::sprints) add("sprints");
    if (request.filter.length == RaceFilter::Length::routes) add("routes");
    if (!request.sinceText.empty() && !request.untilText.empty()) {
        add("from " + request.sinceText + " to " + request.untilText);
    } else if (!request.sinceText.empty()) {
        add("from " + request.sinceText);
    } else if (!request.untilText.empty()) {
        add("to " + request.untilText);
    }
    // The track is the command line's, as typed: it must not act on the terminal.
    return scope.empty() ? "every race" : printable(scope);
}

void writeStats(const std::vector<StoredRace>& library, const StatsRequest& request, const WriteText& out) {
    std::vector<StatsRace> all = statsRacesOf(library);
    const std::vector<StatsRace> races = racesWithResults(all, request.filter);
    const FigureStats stats = figureStats(races);
    if (request.csv) {
        out(statsCsv(stats));
        return;
    }
    const auto others = races.empty() ? static_cast<long long>(racesWithResults(std::move(all)).size()) : 0;
    writeLines(statsText(stats, scopeText(request), others), out);
    if (!request.model) return;
    out("\n");
    const OddsModel model = fitOddsModel(races);
    writeLines(modelText(model, !tooFewForModel(model).empty() ? std::nullopt : checkModel(races)), out);
}

OddsModel libraryModel(const std::vector<StoredRace>& library) { return fitOddsModel(statsRacesOf(library)); }

int writeOdds(std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
              const OddsModel& model, bool csv, const WriteText& out, const WriteText& err) {
    if (csv) out(oddsCsvHeader());
    const JournalCard card = cardOf(fileName, journalText, settingsFile, err);
    if (csv) {
        if (const std::vector<std::string> few = tooFewForModel(model); !few.empty()) {
            err("zeltran: " + few.front() + " " + few.back() + "\n");
        }
        out(oddsCsvRows(card.races, model));
    } else {
        writeLines(oddsText(card.races, model), out);
    }
    return card.problem ? 1 : 0;
}

std::vector<double> tableChances(const OddsModel& model, const RaceCard& card, const HorseTable& table,
                                 std::int16_t ratedCount) {
    return horseChances(model, statsRaceOf(libraryRace(card, table, ratedCount)));
}

int writeCard(std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
              const OddsModel& model, const WriteText& out, const WriteText& err) {
    const JournalCard card = cardOf(fileName, journalText, settingsFile, err);
    writeLines(cardOverview(card.races, &model), out);
    return card.problem ? 1 : 0;
}

}  // namespace zeltran
