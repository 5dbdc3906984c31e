#include "explain/horse_explanation.hpp"

#include <string>

#include "explain/explain_words.hpp"
#include "explain/horse_sections.hpp"
#include "race/horse_work.hpp"
#include "race/settings.hpp"
#include "rating/performance_class.hpp"
#include "table/horse_line.hpp"

namespace zeltran {

Notes horseNotes(const RaceCard& card, const HorseWork& work) {
    Notes notes;
    const PerformanceAnswers& a = work.performance;
    if (a.racesUsed >= minimumRatingRaces) checkPositionTotals(a.fieldHorses, a.secondCallTotal, a.finishTotal, notes);
    checkLayoff(work.lastRaceDate, work.layoffDays, notes);
    recentNotes(work, notes);
    abilityNotes(card, work, notes);
    return notes;
}

Lines explainHorse(const RaceCard& card, int number, const HorseRow& row, const HorseWork& work, const Notes& notes) {
    Lines out;
    out.push_back("");
    out.push_back(std::string(explainWidth, '-'));
    addFitted(out, "Horse " + text(number) + ": " + row.name, 0);
    out.push_back(withoutTrailingBlanks("  " + horseLine(row, 1)));
    out.push_back("");
    performanceLines(out, row, work);
    out.push_back("");
    recLines(out, row, work);
    out.push_back("");
    recentLines(out, work);
    out.push_back("");
    shapeLines(out, card, row, work);
    out.push_back("");
    abilityLines(out, card, row, work);
    if (!notes.empty()) {
        out.push_back("");
        out.push_back("  Notes on what was typed");
        for (const std::string& note : notes) addWrapped(out, note, 4);
    }
    return out;
}

Lines explainRaceHeading(const RaceCard& card, const Settings& settings) {
    Lines out;
    out.push_back("");
    out.push_back(std::string(explainWidth, '='));
    const bool route = targetKindOf(card) == TargetKind::route;
    addWrapped(out,
               "Race " + text(card.raceNumber) + ": " + lengthOf(card.distanceCode) +
                   (route ? ", a route; Ability Times for the mile, less 60 seconds"
                          : ", a sprint; Ability Times for 6 furlongs"),
               0);
    std::string shownFor;
    if (settings.displayPause < 0)
        shownFor = "were not shown";
    else if (settings.displayPause == 0)
        shownFor = "were shown until a key was pressed";
    else
        shownFor =
            "were shown for " + text(settings.displayPause) + " " + plural(settings.displayPause, "second", "seconds");
    addWrapped(out,
               "Settings: sprint factor " + single(settings.sprintFactor) + ", route factor " +
                   single(settings.routeFactor) + ", pause " + single(settings.pauseValue) +
                   ": the PCR and the Ability Time " + shownFor,
               2);
    return out;
}

}  // namespace zeltran
