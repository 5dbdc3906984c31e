#pragma once
// The whole run: start-up, the races of one card, the horses of a race,
// the results, and the end.
#include <cstdint>
#include <functional>

#include "race/horse_context.hpp"

namespace zeltran {

class CardConsole;
class Console;
struct HorseTable;

enum class RunEnd { farewell, generalFailure };

// Every rating dialogue of one horse, from its name to its Ability Time.
void rateHorse(const HorseContext& horse);

using RateHorse = std::function<void(const HorseContext&)>;

// Told of every race whose results table is shown, with its rated horses:
// the reports of a replayed journal are made from these.
using RaceRated = std::function<void(const RaceCard&, const HorseTable&, std::int16_t ratedCount)>;

// Tests of the loops replace the rating of a horse; the program uses rateHorse.
RunEnd runProgram(CardConsole& console, const RateHorse& rate = rateHorse, const RaceRated& raceRated = {});

}  // namespace zeltran
