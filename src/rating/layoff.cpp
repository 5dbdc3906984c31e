#include "rating/layoff.hpp"

#include "race/records.hpp"
#include "race/working.hpp"

namespace zeltran {

bool isLongLayoff(std::int16_t layoffDays) { return layoffDays > longestRaceShapeLayoff; }

LayoffMarks layoffMarks(std::int16_t layoffDays, const AskWorkout& ask, LayoffWorking* working) {
    LayoffWorking kept;
    LayoffWorking& w = working ? *working : kept;
    const auto asked = [&](WorkoutQuestion q, std::optional<bool>& answer) {
        answer = ask(q);
        return *answer;
    };
    if (layoffDays <= 7) {
        w.band = LayoffBand::upToAWeek;
        return {Rec::plus, false};
    }
    if (layoffDays <= 21) {
        w.band = LayoffBand::upToThreeWeeks;
        return {Rec::neutral, false};
    }
    if (!isLongLayoff(layoffDays)) {
        w.band = LayoffBand::upToFourWeeks;
        const bool fit = asked(WorkoutQuestion::A, w.workoutA) || asked(WorkoutQuestion::B, w.workoutB);
        return {fit ? Rec::neutral : Rec::minus, false};
    }
    w.band = LayoffBand::overFourWeeks;
    return {asked(WorkoutQuestion::C, w.workoutC) ? Rec::fitAfterLayoff : Rec::minus, true};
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
