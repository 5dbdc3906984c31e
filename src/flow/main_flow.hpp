#pragma once
// The whole run: start-up, the races of one card, the horses of a race,
// the results, and the end.
#include <functional>

#include "race/horse_context.hpp"

namespace zeltran {

class Console;

enum class RunEnd { farewell, generalFailure };

// Every rating dialogue of one horse, from its name to its Ability Time.
void rateHorse(const HorseContext& horse);

using RateHorse = std::function<void(const HorseContext&)>;

// Tests of the loops replace the rating of a horse; the program uses rateHorse.
RunEnd runProgram(Console& console, const RateHorse& rate = rateHorse);

}  // namespace zeltran
