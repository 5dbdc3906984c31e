#include "explain/horse_explanation.hpp"

#include <string>

#include "explain/explain_words.hpp"
#include "explain/horse_sections.hpp"
#include "race/horse_work.hpp"
#include "race/settings.hpp"
#include "rating/performance_class.hpp"
#include "table/horse_line.hpp"

namespace zeltran {

namespace {

enum class FileSection { performance, rec, recent, shape, ability };

// The answers a file's rules decide: the section that explains each, and
// how it is named there.
struct FileAnswer {
    std::string_view key;
    FileSection section;
    std::string_view name;
};
constexpr FileAnswer fileAnswers[] = {
    {"races-used", FileSection::performance, "races used"},
    {"field-horses", FileSection::performance, "field horses"},
    {"second-call-total", FileSection::performance, "2nd call total"},
    {"finish-total", FileSection::performance, "finish total"},
    {"higher-class-points", FileSection::performance, "higher class points"},
    {"lower-class-points", FileSection::performance, "lower class points"},
    {"workout-10-days", FileSection::rec, "workout within 10 days"},
    {"workout-21-days", FileSection::rec, "workouts within 21 days"},
    {"strong-workout", FileSection::rec, "strong workout"},
    {"recent-length", FileSection::recent, "length"},
    {"first-call-time", FileSection::recent, "time at first call"},
    {"second-call-time", FileSection::recent, "time at second call"},
    {"final-time", FileSection::recent, "time at end of race"},
    {"first-call-lengths", FileSection::recent, "lengths at first call"},
    {"second-call-lengths", FileSection::recent, "lengths at second call"},
    {"stretch-lengths", FileSection::recent, "lengths at stretch call"},
    {"finish-lengths", FileSection::recent, "lengths at finish"},
    {"ran-evenly", FileSection::shape, "ran evenly (E)"},
    {"dropping-in-class", FileSection::shape, "dropping in class (D)"},
    {"after-28-days", FileSection::shape, "more than 28 days after its previous race (F)"},
    {"other-race", FileSection::ability, "a different race"},
    {"other-call-time", FileSection::ability, "its time at the call"},
    {"other-end-time", FileSection::ability, "its time at the end"},
};

void fileReasonLines(Lines& out, const std::vector<FileReason>& reasons, FileSection section) {
    for (const FileAnswer& answer : fileAnswers) {
        if (answer.section != section) continue;
        for (const FileReason& reason : reasons)
            if (reason.key == answer.key)
                addWrapped(out, "From the file, " + std::string(answer.name) + ": " + reason.words, 4);
    }
}

}  // namespace

Notes horseNotes(const RaceCard& card, const HorseWork& work) {
    Notes notes;
    const PerformanceAnswers& a = work.performance;
    if (a.racesUsed >= minimumRatingRaces) checkPositionTotals(a.fieldHorses, a.secondCallTotal, a.finishTotal, notes);
    checkLayoff(work.lastRaceDate, work.layoffDays, notes);
    recentNotes(work, notes);
    abilityNotes(card, work, notes);
    return notes;
}

Lines explainHorse(const RaceCard& card, int number, const HorseRow& row, const HorseWork& work, const Notes& notes,
                   const std::vector<FileReason>& reasons) {
    Lines out;
    out.push_back("");
    out.push_back(std::string(explainWidth, '-'));
    addFitted(out, "Horse " + text(number) + ": " + row.name, 0);
    out.push_back(withoutTrailingBlanks("  " + horseLine(row, 1)));
    out.push_back("");
    performanceLines(out, row, work);
    fileReasonLines(out, reasons, FileSection::performance);
    out.push_back("");
    recLines(out, row, work);
    fileReasonLines(out, reasons, FileSection::rec);
    out.push_back("");
    recentLines(out, work);
    fileReasonLines(out, reasons, FileSection::recent);
    out.push_back("");
    shapeLines(out, card, row, work);
    fileReasonLines(out, reasons, FileSection::shape);
    out.push_back("");
    abilityLines(out, card, row, work);
    fileReasonLines(out, reasons, FileSection::ability);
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
