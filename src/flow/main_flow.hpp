#pragma once
// The whole run: start-up, the races of one card, the horses of a race,
// the results, and the end.
#include <functional>

namespace zeltran {

class Console;
struct RaceCard;
struct Settings;
struct HorseRow;
struct HorseWork;

enum class RunEnd { farewell, generalFailure };

// Every rating dialogue of one horse, from its name to its Ability Time.
void rateHorse(Console& console, const RaceCard& card, const Settings& settings, HorseRow& row, HorseWork& work);

using RateHorse = std::function<void(Console&, const RaceCard&, const Settings&, HorseRow&, HorseWork&)>;

// Tests of the loops replace the rating of a horse; the program uses rateHorse.
RunEnd runProgram(Console& console, const RateHorse& rate = rateHorse);

}  // namespace zeltran
