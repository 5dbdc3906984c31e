#include "flow/main_flow.hpp"

#include "ability/ability_steps.hpp"
#include "console/console.hpp"
#include "flow/race_setup.hpp"
#include "flow/screens.hpp"
#include "flow/settings_loading.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "output/output_steps.hpp"
#include "race/horse_context.hpp"
#include "race/horse_work.hpp"
#include "rating/rating_steps.hpp"
#include "table/results_table.hpp"

namespace zeltran {
namespace {

// What the run keeps from start to end.
struct Run {
    Console& console;
    const RateHorse& rate;
    Settings settings;
    RaceCard card;
    HorseTable table;
    HorseWork work;
    OutputFaultCounts faults;
};

void rateOneHorse(Run& run) {
    const std::int16_t rowNumber = beginHorse(run.table, run.work);
    run.rate({run.console, run.card, run.settings, run.table.row(rowNumber), run.work});
    storeHorseRow(run.table, run.work);
}

void rateHorses(Run& run) {
    Console& console = run.console;
    for (;;) {
        rateOneHorse(run);
        console.clearViewport();
        if (run.table.horseCount >= maxHorses) {
            // The table is full: no question that could start a 16th horse.
            console.tabTo(10);
            console.printLine("A race holds at most 15 horses.  On to the results...");
            console.pauseSeconds(2);
            return;
        }
        console.tabTo(10);
        if (!isYes(console.askText(JournalKey::anotherHorse, "Do you want to rate another horse in this race (y/n)")))
            return;
    }
}

// Ends the run: the horses of the race are lost.
void generalFailure(Console& console) {
    console.clearViewport();
    console.pauseSeconds(2);
    console.tabTo(10);
    console.printLine("You must have screwed up.  You'll have to start over...");
    console.pauseSeconds(5);
}

}  // namespace

void rateHorse(const HorseContext& horse) {
    auto& [console, card, settings, row, work] = horse;
    ratePerformanceClass(horse);
    rateLayoffAndWorkouts(console, card, row.name, work);
    enterRecentRace(console, row.name, work);
    if (work.layoffDays <= 28) rateRaceShape(console, card, row.name, work);
    rateAbilityTime(horse);
}

RunEnd runProgram(CardConsole& console, const RateHorse& rate, const RaceRated& raceRated) {
    Run run{console, rate, loadSettings(console), {}, {}, {}, {}};
    console.clearScreen();
    console.clearScreen();
    showTitleScreen(console);
    drawBannerFrame(console);
    askTrackAndDate(console, run.card);

    for (;;) {
        ResultsLayout layout;
        try {
            resetRace(run.card, run.table);
            setUpRace(console, run.card);
            rateHorses(run);
        } catch (const ArithmeticFault&) {
            generalFailure(console);
            return RunEnd::generalFailure;
        }
        layout = showResultsTable(console, run.table);
        if (raceRated) raceRated(run.card, run.table, layout.ratedCount);
        offerHardCopy(console, run.card, run.table, layout, run.faults);
        offerResultsFile(console, run.card, run.table, layout, run.faults);
        const std::string again = console.askOnPromptRow(layout.promptRow, JournalKey::anotherRace,
                                                         "Do you want to handicap another race on this card (y/n)");
        if (!isYes(again)) break;
        if (run.table.horseCount > 10) drawBannerFrame(console);
    }

    console.resetViewport();
    console.clearScreen();
    console.pauseSeconds(1);
    showFarewell(console);
    console.refresh();
    return RunEnd::farewell;
}

}  // namespace zeltran
