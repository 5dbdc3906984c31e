#include "flow/race_setup.hpp"

#include "console/console.hpp"
#include "console/menu.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "race/records.hpp"

namespace zeltran {

void askTrackAndDate(Console& console, RaceCard& card) {
    console.tabTo(20);
    card.track = upperCase(console.askText(JournalKey::track, "Track where race is being run"));
    console.printLine();
    for (;;) {
        console.tabTo(20);
        card.dateText = console.askText(JournalKey::raceDate, "Date of race being handicapped (mm/dd/yy)");
        try {
            card.raceDay = dayNumber(card.dateText);
            break;
        } catch (const InvalidDate&) {
            // The viewport is not cleared: earlier attempts scroll up.
            console.printLine();
            console.tabTo(20);
            console.printLine("You MUST enter a date in the proper format (mm/dd/yy)...");
            console.refusalPause(2);
            console.printLine();
        }
    }
    console.printLine();
}

void setUpRace(Console& console, RaceCard& card) {
    console.clearViewport();
    console.tabTo(24);
    card.raceNumber = console.askInteger(JournalKey::raceNumber, "Race number being handicapped");
    console.printLine();
    console.printLine();
    printMenu(console, distanceMenuLines);
    console.tabTo(22);
    card.distanceCode = console.askInteger(JournalKey::raceLength, "Length of the race being Handicapped");
    // Codes outside the table are kept as typed; the length stays unknown.
    if (const auto distance = distanceOf(card.distanceCode)) {
        card.furlongs = distance->furlongs;
        card.distanceText = std::string(distance->distanceText);
    }
}

}  // namespace zeltran
