#include "console/console.hpp"
#include "numbers/conversions.hpp"
#include "race/records.hpp"
#include "rating/race_shape.hpp"
#include "rating/rating_steps.hpp"

namespace zeltran {

void rateRaceShape(Console& console, const RaceCard& card, const std::string& name, HorseWork& work) {
    const AskRaceShape ask = [&](RaceShapeQuestion q) {
        AnswerKey key = JournalKey::ranEvenly;
        switch (q) {
            case RaceShapeQuestion::E:
                console.clearViewport();
                console.tabTo(10);
                console.printText("In that race, did ");
                console.printText(name);
                console.printLine(" run 'evenly' (indicated in the ");
                console.tabTo(10);
                console.printText("comment line) (y/n)");
                break;
            case RaceShapeQuestion::D:
                key = JournalKey::droppingInClass;
                console.clearViewport();
                console.tabTo(10);
                console.printText("Is ");
                console.printText(name);
                console.printText(" dropping in class (y/n)");
                break;
            case RaceShapeQuestion::F:
                key = JournalKey::after28Days;
                console.printLine();
                console.tabTo(10);
                console.printText("Was that last race more than 28 days after its previous race (y/n)");
                break;
        }
        return isYes(console.askText(key, ""));
    };

    RaceShapeWorking& working = work.working.shape;
    const RaceShapeComments comments = raceShapeComments(work.recent, &working);
    HorseResults& results = work.results;
    results.comments = comments.text();
    console.clearViewport();
    results.rl = raceShapeRL(work.recent, card.furlongs, comments, ask, &working);
    console.clearViewport();
    results.str = raceShapeStr(work.recent, card.furlongs, results.rl, ask, &working);
}

}  // namespace zeltran
