#include "rating/layoff.hpp"

#include "race/horse_work.hpp"

namespace zeltran {

bool isLongLayoff(std::int16_t layoffDays) { return layoffDays > longestRaceShapeLayoff; }

LayoffMarks layoffMarks(std::int16_t layoffDays, const AskWorkout& ask) {
    LayoffMarks marks;
    LayoffTrace& t = marks.trace;
    const auto asked = [&](WorkoutQuestion q, std::optional<bool>& answer) {
        answer = ask(q);
        return *answer;
    };
    t.band = LayoffBand::overFourWeeks;
    for (const LayoffBandRule& rule : layoffBands) {
        if (layoffDays <= rule.lastDay) {
            t.band = rule.band;
            break;
        }
    }
    switch (t.band) {
        case LayoffBand::upToAWeek: marks.rec = Rec::plus; break;
        case LayoffBand::upToThreeWeeks: marks.rec = Rec::neutral; break;
        case LayoffBand::upToFourWeeks: {
            const bool fit = asked(WorkoutQuestion::A, t.workoutA) || asked(WorkoutQuestion::B, t.workoutB);
            marks.rec = fit ? Rec::neutral : Rec::minus;
            break;
        }
        case LayoffBand::overFourWeeks:
            marks.rec = asked(WorkoutQuestion::C, t.workoutC) ? Rec::fitAfterLayoff : Rec::minus;
            marks.longLayoff = true;
            break;
    }
    return marks;
}

void applyLayoffMarks(const LayoffMarks& marks, HorseWork& work) {
    HorseFigures& figures = work.figures;
    figures.rec = marks.rec;
    work.trace.layoff = marks.trace;
    if (!marks.longLayoff) return;
    figures.rl = ShapeMark::longLayoff;
    figures.str = ShapeMark::longLayoff;
    figures.abilityInBrackets = true;
}

}  // namespace zeltran
