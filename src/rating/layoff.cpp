#include "rating/layoff.hpp"

#include "race/records.hpp"

namespace zeltran {

bool isLongLayoff(std::int16_t layoffDays) { return layoffDays > longestRaceShapeLayoff; }

LayoffMarks layoffMarks(std::int16_t layoffDays, const AskWorkout& ask) {
    if (layoffDays <= 7) return {"+", false};
    if (layoffDays <= 21) return {"n", false};
    if (!isLongLayoff(layoffDays)) {
        const bool fit = ask(WorkoutQuestion::A) || ask(WorkoutQuestion::B);
        return {fit ? "n" : "-", false};
    }
    return {ask(WorkoutQuestion::C) ? "L" : "-", true};
}

void applyLayoffMarks(const LayoffMarks& marks, HorseWork& work) {
    work.rec = marks.rec;
    if (!marks.longLayoff) return;
    work.rl = "x";
    work.str = "x";
    work.abilityOpenMark = "[";
    work.abilityCloseMark = "]";
}

}  // namespace zeltran
