#include "rating/layoff.hpp"

#include "race/records.hpp"

namespace zeltran {

bool isLongLayoff(std::int16_t layoffDays) { return layoffDays > longestRaceShapeLayoff; }

LayoffMarks layoffMarks(std::int16_t layoffDays, const AskWorkout& ask) {
    if (layoffDays <= 7) return {Rec::plus, false};
    if (layoffDays <= 21) return {Rec::neutral, false};
    if (!isLongLayoff(layoffDays)) {
        const bool fit = ask(WorkoutQuestion::A) || ask(WorkoutQuestion::B);
        return {fit ? Rec::neutral : Rec::minus, false};
    }
    return {ask(WorkoutQuestion::C) ? Rec::fitAfterLayoff : Rec::minus, true};
}

void applyLayoffMarks(const LayoffMarks& marks, HorseWork& work) {
    HorseResults& results = work.results;
    results.rec = marks.rec;
    if (!marks.longLayoff) return;
    results.rl = ShapeMark::longLayoff;
    results.str = ShapeMark::longLayoff;
    results.abilityInBrackets = true;
}

}  // namespace zeltran
