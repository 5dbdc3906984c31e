#include "ability/ability_steps.hpp"

#include "flow/records.hpp"

namespace zeltran {

void rateAbilityTime(Console&, const RaceCard&, const Settings&, const std::string&, HorseWork&) {}

}  // namespace zeltran
