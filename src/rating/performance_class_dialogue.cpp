#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "numbers/answer.hpp"
#include "numbers/conversions.hpp"
#include "race/horse_context.hpp"
#include "race/horse_work.hpp"
#include "race/settings.hpp"
#include "rating/performance_class.hpp"
#include "rating/rating_steps.hpp"

namespace zeltran {
namespace {

// The totals, asked until the user confirms them. False when too few races
// were used to rate at all.
bool askTotals(Console& console, const std::string& name, HorseWork& work) {
    PerformanceAnswers& a = work.performance;
    for (;;) {
        console.clearViewport();
        console.tabTo(10);
        console.printLine("The first step is to calculate the Performance Class Rating");
        console.tabTo(10);
        console.printText("for ");
        console.printText(name);
        console.printLine(" using data from his past performances.");
        console.printLine();

        console.tabTo(10);
        a.racesUsed =
            console.askInteger(JournalKey::racesUsed, "How many races from his past performances are you using");
        if (a.racesUsed < minimumRatingRaces) {
            console.printLine();
            console.tabTo(10);
            console.printLine("That's too few to calculate a meaningful PCR...");
            work.figures.ratingInBrackets = true;
            console.pauseSeconds(2);
            return false;
        }
        if (a.racesUsed < fullRatingRaces) {
            console.printLine();
            console.tabTo(10);
            console.printLine("This PCR will be only 'advisory' due to limited data...");
            work.figures.ratingInBrackets = true;
        }

        console.printLine();
        console.tabTo(10);
        a.fieldHorses = console.askInteger(JournalKey::fieldHorses,
                                           "How many total horses were there in the fields of those races");
        console.printLine();
        console.tabTo(10);
        console.printLine("What was the total of all the 2nd call positions for");
        console.tabTo(10);
        console.printText(name);
        a.secondCallTotal = console.askInteger(JournalKey::secondCallTotal, " in those races");
        console.printLine();
        console.tabTo(10);
        console.printLine("What was the total of all the finish positions for");
        console.tabTo(10);
        console.printText(name);
        a.finishTotal = console.askInteger(JournalKey::finishTotal, " in those races");

        console.printLine();
        console.clearViewport();
        console.tabTo(10);
        console.printText("How many Higher Class points did ");
        console.printText(name);
        console.printLine(" have");
        console.tabTo(10);
        a.higherClassPoints = console.askInteger(JournalKey::higherClassPoints, "in those races");
        console.printLine();
        console.tabTo(10);
        console.printText("How many Lower Class points did ");
        console.printText(name);
        console.printLine(" have");
        console.tabTo(10);
        a.lowerClassPoints = console.askInteger(JournalKey::lowerClassPoints, "in those races");
        console.printLine();

        console.clearViewport();
        const struct {
            const char* label;
            std::int16_t value;
        } summary[] = {
            {"Number of races =        ", a.racesUsed},         {"Total number of horses = ", a.fieldHorses},
            {"Second Call horses =     ", a.secondCallTotal},   {"Finish horses =          ", a.finishTotal},
            {"Higher Class points =    ", a.higherClassPoints}, {"Lower Class points =     ", a.lowerClassPoints},
        };
        for (const auto& line : summary) {
            console.tabTo(20);
            console.printText(line.label);
            console.printInteger(line.value);
            console.printLine();
        }
        console.printLine();
        console.printLine();
        console.tabTo(20);
        if (!isNo(console.askText(JournalKey::totalsCorrect, "Is all of this information correct (y/n)"))) return true;
    }
}

void showRatings(Console& console, const std::string& name, const HorseWork& work, std::int16_t displayPause) {
    console.clearViewport();
    if (displayPause < 0) return;
    console.pauseSeconds(1);
    const auto line = [&](const char* before, const char* after, const char* format, double value) {
        console.tabTo(10);
        console.printText(before);
        console.printText(name);
        console.printText(after);
        console.printUsing(format, value);
        console.printLine();
        console.printLine();
    };
    line("The Early Speed Index (ESI) for ", " is:         ", "###", work.figures.esi);
    line("The Finishing Strength Index (FSI) for ", " is:  ", "###", work.figures.fsi);
    line("The Average Class (AvgClass) for ", " is:       ", "+#.#", work.figures.avgClass);
    line("The Performance Class Rating (PCR) for ", " is:  ", "###", work.figures.pcr);
    console.printLine();
    console.displayPause(displayPause);
}

// Odds to 1; a line that holds no such number gives none.
std::optional<double> morningLineOf(const std::optional<std::string>& line) {
    if (!line) return std::nullopt;
    const std::optional<std::string> item = answerItem(*line);
    const RealAnswer odds = item && !item->empty() ? realAnswer(*item) : RealAnswer{};
    if (odds.status != NumberStatus::ok || odds.value < 0) return std::nullopt;
    return std::strtod(item->c_str(), nullptr);
}

}  // namespace

void ratePerformanceClass(const HorseContext& horse) {
    auto& [console, card, settings, row, work] = horse;
    console.clearViewport();
    console.tabTo(25);
    row.name = upperCase(console.askText(JournalKey::name, "Name of Horse"));
    row.morningLine = morningLineOf(console.unasked(JournalKey::morningLine));
    if (askTotals(console, row.name, work)) {
        const PerformanceClass ratings =
            computePerformanceClass(work.performance, card.distanceCode, settings.sprintFactor, settings.routeFactor);
        HorseFigures& figures = work.figures;
        figures.esi = ratings.esi;
        figures.fsi = ratings.fsi;
        figures.avgClass = ratings.avgClass;
        figures.pcr = ratings.pcr;
        figures.ratingsWorkedOut = true;
        work.trace.performance = ratings.trace;
        showRatings(console, row.name, work, settings.displayPause);
    }
    console.clearViewport();
}

}  // namespace zeltran
