#pragma once
// The marks of a horse's row, as values; the row writer turns them into
// characters.
#include <string_view>

namespace zeltran {

// Rec: what the layoff and the workouts say of the horse's fitness.
enum class Rec {
    unrated,         // the layoff step has not run
    plus,            // "+"
    neutral,         // "n"
    minus,           // "-"
    fitAfterLayoff,  // "L": a long layoff, and a strong workout since
};

// RL and Str: the shape of the most recent race.
enum class ShapeMark {
    unrated,     // the race-shape step has not run
    plus,        // "+"
    neutral,     // "n"
    minus,       // "-"
    longLayoff,  // "x": no race shape after a long layoff
};

// The marks as a row shows them; unrated is blank.
constexpr std::string_view markText(Rec mark) {
    switch (mark) {
        case Rec::plus: return "+";
        case Rec::neutral: return "n";
        case Rec::minus: return "-";
        case Rec::fitAfterLayoff: return "L";
        case Rec::unrated: break;
    }
    return "";
}

constexpr std::string_view markText(ShapeMark mark) {
    switch (mark) {
        case ShapeMark::plus: return "+";
        case ShapeMark::neutral: return "n";
        case ShapeMark::minus: return "-";
        case ShapeMark::longLayoff: return "x";
        case ShapeMark::unrated: break;
    }
    return "";
}

}  // namespace zeltran
