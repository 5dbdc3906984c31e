#pragma once
// How one horse's figures were reached, from its answers and the trace
// its rating steps kept; and the notes of the checks on what was typed.
#include <cstdint>

#include "explain/card_explanation.hpp"
#include "explain/checks.hpp"
#include "explain/explain_text.hpp"

namespace zeltran {

struct RaceCard;
struct Settings;
struct HorseRow;
struct HorseWork;

// The notes on the typed figures of one horse.
Notes horseNotes(const RaceCard& card, const HorseWork& work);

// The lines of one horse, its notes included, and after each section the
// rules of a past-performance file that decided its answers.
Lines explainHorse(const RaceCard& card, int number, const HorseRow& row, const HorseWork& work, const Notes& notes,
                   const std::vector<FileReason>& reasons = {});

// The heading of a race: its length, its kind and the settings in force.
Lines explainRaceHeading(const RaceCard& card, const Settings& settings);

}  // namespace zeltran
