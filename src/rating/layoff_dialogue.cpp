#include <cmath>

#include "console/console.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "race/horse_work.hpp"
#include "rating/layoff.hpp"
#include "rating/rating_steps.hpp"

namespace zeltran {
namespace {

struct WorkoutText {
    AnswerKey key;
    const char* first;
    const char* second;
};

WorkoutText workoutText(WorkoutQuestion q) {
    switch (q) {
        case WorkoutQuestion::A:
            return {JournalKey::workout10Days, "Has this horse had a 4 furlong or longer workout within the",
                    "past 10 days (y/n)"};
        case WorkoutQuestion::B:
            return {JournalKey::workout21Days, "Has this horse had a 4 furlong or longer workout within the",
                    "past 21 days, followed by at least one of 3 furlongs (y/n)"};
        case WorkoutQuestion::C: break;
    }
    return {JournalKey::strongWorkout, "Has this horse had a 5 furlong (or strong 4 furlong) workout",
            "within the past 10 days (y/n)"};
}

// The last race's day number; an invalid date is answered here and asked
// again below the message.
float askLastRaceDay(Console& console, const std::string& name, HorseWork& work) {
    for (;;) {
        console.tabTo(10);
        console.printText("Date of ");
        console.printText(name);
        work.lastRaceDate = console.askText(JournalKey::lastRaceDate, "'s last race (mm/dd/yy)");
        try {
            return dayNumber(work.lastRaceDate);
        } catch (const InvalidDate&) {
            console.printLine();
            console.tabTo(10);
            console.printLine("You MUST enter a date in the proper format (mm/dd/yy)...");
            console.printLine();
            console.refusalPause(2);
        }
    }
}

void rejectDate(Console& console) {
    console.printLine();
    console.tabTo(10);
    console.printLine("You must have entered an incorrect date...Try again...");
    console.refusalPause(3);
}

}  // namespace

void rateLayoffAndWorkouts(Console& console, const RaceCard& card, const std::string& name, HorseWork& work) {
    for (;;) {
        console.clearViewport();
        work.lastRaceDay = askLastRaceDay(console, name, work);
        const double days = static_cast<double>(card.raceDay) - static_cast<double>(work.lastRaceDay);
        // A two-digit year typed against a four-digit one puts the last race a
        // century away: a typo to be asked again, not a reason to end the run.
        if (std::fabs(days) > 32767.0) {
            rejectDate(console);
            continue;
        }
        work.layoffDays = static_cast<std::int16_t>(days);
        console.printLine();
        console.tabTo(10);
        console.printText("Layoff =");
        console.printInteger(work.layoffDays);
        console.printLine("days");
        if (work.layoffDays < shortestLayoff) {
            rejectDate(console);
            continue;
        }
        console.pauseSeconds(2);
        break;
    }
    const LayoffMarks marks = layoffMarks(work.layoffDays, [&](WorkoutQuestion q) {
        const WorkoutText text = workoutText(q);
        console.printLine();
        console.tabTo(10);
        console.printLine(text.first);
        console.tabTo(10);
        console.printText(text.second);
        return isYes(console.askText(text.key, ""));
    });
    applyLayoffMarks(marks, work);
}

}  // namespace zeltran
