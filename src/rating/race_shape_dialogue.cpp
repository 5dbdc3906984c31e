#include "console/console.hpp"
#include "numbers/conversions.hpp"
#include "race/horse_work.hpp"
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

    const RaceShapeComments comments = raceShapeComments(work.recent);
    HorseFigures& figures = work.figures;
    figures.comments = comments.text();
    console.clearViewport();
    const RlMark rl = raceShapeRL(work.recent, card.furlongs, comments, ask);
    figures.rl = rl.mark;
    console.clearViewport();
    const StrMark str = raceShapeStr(work.recent, card.furlongs, figures.rl, ask);
    figures.str = str.mark;
    work.trace.shape = {comments.trace, rl.trace, str.trace};
}

}  // namespace zeltran
