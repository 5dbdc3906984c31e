#pragma once
// The sections of one horse's explanation, each from the trace of its
// step, and the notes of the checks on what was typed for each step.
#include "explain/checks.hpp"
#include "explain/explain_text.hpp"

namespace zeltran {

struct RaceCard;
struct HorseRow;
struct HorseWork;

void performanceLines(Lines& out, const HorseRow& row, const HorseWork& work);
void recLines(Lines& out, const HorseRow& row, const HorseWork& work);
void recentLines(Lines& out, const HorseWork& work);
void shapeLines(Lines& out, const RaceCard& card, const HorseRow& row, const HorseWork& work);
void abilityLines(Lines& out, const RaceCard& card, const HorseRow& row, const HorseWork& work);

void recentNotes(const HorseWork& work, Notes& notes);
void abilityNotes(const RaceCard& card, const HorseWork& work, Notes& notes);

}  // namespace zeltran
