#include "simulated_journals.hpp"

#include <cstdio>

#include "csv/csv_text.hpp"
#include "journal/journal_format.hpp"
#include "race/tote_odds.hpp"
#include "replay/journaled_run.hpp"
#include "replay/recorded_settings.hpp"
#include "results/results_import.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran::sim {
namespace {

class NoDisplay : public Display {
public:
    void show(const Screen&) override {}
};

std::string dollars(Cents cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

}  // namespace

std::vector<std::vector<SimulatedRace>> cardsOf(const std::vector<SimulatedRace>& races) {
    std::vector<std::vector<SimulatedRace>> cards;
    for (const SimulatedRace& race : races) {
        const RaceCard& card = race.stored.race.card;
        if (cards.empty() || cards.back().front().stored.race.card.track != card.track ||
            cards.back().front().stored.race.card.dateText != card.dateText) {
            cards.emplace_back();
        }
        cards.back().push_back(race);
    }
    return cards;
}

std::string cardJournal(const std::vector<SimulatedRace>& card, const std::string& folder) {
    scripted::VirtualClock clock;
    scripted::ScriptedKeys keys(clock);
    NoDisplay display;
    scripted::FakePrinter printer;
    scripted::FakeResultsFiles files;
    scripted::FakeSettingsFile noFile;  // reads as a missing file does
    RecordingSettingsFile settingsFile(noFile, [] { return true; });
    keys.type(" ");  // the title screen's key
    for (const std::string& answer : cardAnswers(card)) keys.type(answer + "\n");
    scripted::JournalText store;
    JournaledRun run(Devices{display, keys, clock, printer, files, settingsFile}, &store);
    run.setJournalHeader([&] { return journalHeader({folder, settingsFile.recorded()}); });
    try {
        if (run.run() != RunEnd::farewell || !keys.exhausted()) return {};
    } catch (const scripted::ScriptEnded&) {
        return {};
    }
    return store.text;
}

std::string resultsCsv(const std::vector<SimulatedRace>& races) {
    std::string csv = std::string(resultsCsvColumns) + ",odds,morning_line\r\n";
    for (const SimulatedRace& race : races) {
        const RaceCard& card = race.stored.race.card;
        if (!race.stored.results) continue;
        for (const HorseResult& result : race.stored.results->horses) {
            const std::size_t entry = static_cast<std::size_t>(result.entry - 1);
            // The card typed no more horses than the dialogue takes.
            if (entry >= race.stored.race.horses.size() || entry >= maxHorses) continue;
            if (!result.scratched && !result.finish) continue;
            csv += csvRow(
                {card.track, card.dateText, std::to_string(card.raceNumber), race.stored.race.horses[entry].row.name,
                 result.scratched ? "S" : std::to_string(*result.finish), result.win ? dollars(*result.win) : "",
                 result.place ? dollars(*result.place) : "", result.show ? dollars(*result.show) : "",
                 result.finalOdds ? oddsText(*result.finalOdds) : "",
                 result.morningLine ? oddsText(*result.morningLine) : ""});
        }
    }
    return csv;
}

}  // namespace zeltran::sim
