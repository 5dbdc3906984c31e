#include "screen_shots.hpp"

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "console/devices.hpp"
#include "flow/main_flow.hpp"
#include "flow/screens.hpp"
#include "library/sqlite_card_library.hpp"
#include "numbers/conversions.hpp"
#include "numbers/fault.hpp"
#include "results/results_dialogue.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran::images {
namespace {

// A console on the scripted devices, running `step` until the answers are
// used up: each is typed at the next wait without a time limit, and timed
// pauses run their full length. ZELTRAN.CFG reads as a new, empty file.
template <typename Step>
Screen shoot(std::deque<std::string> answers, Step step) {
    scripted::VirtualClock clock;
    scripted::ScriptedKeys keys(clock);
    for (const std::string& answer : answers) keys.type(answer);
    scripted::RecordingDisplay display;
    scripted::FakePrinter printer;
    scripted::FakeResultsFiles files;
    scripted::FakeSettingsFile settingsFile;
    CardConsole console(Devices{display, keys, clock, printer, files, settingsFile});
    try {
        step(console);
    } catch (const scripted::ScriptEnded&) {
        return console.screen();
    }
    throw Fault("the screen script ended before its last wait");
}

// One line of typed answers per question, Enter included.
std::deque<std::string> lines(std::initializer_list<std::string_view> answers) {
    std::deque<std::string> typed;
    for (const std::string_view a : answers) typed.push_back(std::string(a) + "\n");
    return typed;
}

}  // namespace

Screen titleScreenShot() {
    return shoot({}, [](Console& console) { showTitleScreen(console); });
}

Screen resultsScreenShot() {
    std::deque<std::string> typed{" "};  // the title screen's key
    for (std::string& line : lines({
             "belmont", "06/15/94",  // track and date
             "3", "4",               // race 3, 6 furlongs
             // A stalker: five races, 14 days off, another race of 5 1/2
             // furlongs for the Ability Time.
             "river lantern", "5", "45", "20", "18", "3", "1", "y", "06/01/94", "3", "22.2", "45.4", "104.3", "2", "1",
             "2", "1", "3", "2", "3", "2", "22", "y", "y", "3", "46.1", "2", "1.25", "104.3", "1", "0", "22", "y", "y",
             // A closer that won its last race, 6 days ago; its recent race
             // gives the Ability Time.
             "midnight rally", "8", "70", "40", "30", "4", "2", "y", "06/09/94", "4", "22.4", "45.3", "110.4", "9",
             "12", "8", "10", "4", "4", "1", "1", "18", "y",
             "n",  // it did not run evenly
             "n",  // keep the most recent race
             "y",
             // Three races only and 40 days off, with a sharp workout.
             "sleepy hollow", "3", "30", "15", "12", "0", "1", "y", "05/06/94", "y", "2", "22.2", "45.4", "58.4", "3",
             "1", "3", "1.5", "2", "1", "2", "2", "14", "y",
             "n",  // keep the most recent race
             "n",  // no more horses
         }))
        typed.push_back(std::move(line));
    return shoot(std::move(typed), [](CardConsole& console) { runProgram(console); });
}

Screen resultsEntryScreenShot() {
    LibraryRace race;
    race.card.track = "BELMONT";
    race.card.dateText = "06/15/94";
    race.card.raceDay = dayNumber(race.card.dateText);
    race.card.raceNumber = 3;
    race.card.distanceCode = 4;
    race.card.furlongs = 6;
    race.card.distanceText = " (6 furlongs)";
    for (const char* name : {"RIVER LANTERN", "MIDNIGHT RALLY", "SLEEPY HOLLOW"}) {
        LibraryHorse horse;
        horse.row.name = name;
        race.horses.push_back(horse);
    }
    SqliteCardLibrary library(":memory:");
    library.store(race);
    return shoot(lines({
                     "1",
                     "9",  // the race, its starters
                     "1",
                     "9-5",
                     "s",
                     "1",
                     "y",  // a winner at 9-5, a scratch, a dead heat for 1st
                     "7-2",
                     "5.40",
                     "3.60",
                     "2.80",
                     "7.20",
                     "4.40",
                     "3.20",
                 }),
                 [&](Console& console) { enterResults(console, library); });
}

const std::vector<ScreenImage>& screenImages() {
    static const std::vector<ScreenImage> all{
        {"title.svg", "ZELTRAN title screen", titleScreenShot},
        {"results.svg", "ZELTRAN results table of a three-horse race", resultsScreenShot},
        {"results-entry.svg", "ZELTRAN results of a race typed in: a dead heat and a scratch", resultsEntryScreenShot},
    };
    return all;
}

}  // namespace zeltran::images
