#include "console/console.hpp"
#include "console/menu.hpp"
#include "numbers/conversions.hpp"
#include "race/horse_work.hpp"
#include "race/race_time.hpp"
#include "rating/rating_steps.hpp"

namespace zeltran {
namespace {

// One point of call: the position, then the figure typed after it, which is
// the lead when the horse was in front and the lengths behind otherwise.
RaceCall askCall(Console& console, AnswerKey positionKey, const char* positionPrompt, AnswerKey lengthsKey,
                 const char* lengthsPrompt) {
    RaceCall call;
    call.position = console.askInteger(positionKey, positionPrompt);
    const Decimal figure = Decimal::ofSingle(console.askReal(lengthsKey, lengthsPrompt));
    (call.position == 1 ? call.lead : call.lengths) = figure;
    return call;
}

// The time as held; `typed` keeps it as typed, minutes and all, and `text`
// the answer itself.
SecFifths askTime(Console& console, AnswerKey key, const char* prompt, Decimal& typed, std::string& text) {
    typed = Decimal::ofSingle(console.askReal(key, prompt, &text));
    return toSecFifths(typed);
}

}  // namespace

void enterRecentRace(Console& console, const std::string& name, HorseWork& work) {
    RecentRace& r = work.recent;
    RecentRaceTyped& typed = work.recentTyped;
    for (;;) {
        console.clearViewport();
        printMenu(console, distanceMenuLines);
        console.tabTo(10);
        console.printText("Length of ");
        console.printText(name);
        r.distanceCode = console.askInteger(JournalKey::recentLength, "'s most recent race");
        if (const auto entry = distanceOf(r.distanceCode)) r.furlongs = entry->furlongs;

        console.clearViewport();
        console.printLine("          Now enter some data from that past performance...");
        console.printLine();
        r.firstCallTime = askTime(console, JournalKey::firstCallTime, "          Time at first call  (minsec.fifths)",
                                  typed.firstCallTyped, typed.firstCallText);
        r.secondCallTime = askTime(console, JournalKey::secondCallTime, "          Time at second call (minsec.fifths)",
                                   typed.secondCallTyped, typed.secondCallText);
        r.finalTime = askTime(console, JournalKey::finalTime, "          Time at end of race (minsec.fifths)",
                              typed.finalTyped, typed.finalText);
        console.printLine();
        r.firstCall = askCall(console, JournalKey::firstCallPosition, "          Position at first call        ",
                              JournalKey::firstCallLengths, "          Lengths behind at first call  ");
        r.secondCall = askCall(console, JournalKey::secondCallPosition, "          Position at second call       ",
                               JournalKey::secondCallLengths, "          Lengths behind at second call ");
        r.stretch = askCall(console, JournalKey::stretchPosition, "          Position at stretch call      ",
                            JournalKey::stretchLengths, "          Lengths behind at stretch call");
        r.finish = askCall(console, JournalKey::finishPosition, "          Position at finish            ",
                           JournalKey::finishLengths, "          Lengths behind at finish      ");
        r.trackVariant = console.askInteger(JournalKey::recentVariant,
                                            "          What was the Track Variant for the race in question");
        console.printLine();
        if (!isNo(console.askText(JournalKey::recentCorrect, "          Is all of this information correct (y/n)")))
            return;
    }
}

}  // namespace zeltran
