#pragma once
// The fair-odds line of a card: every race's horses in order of their
// chance by the odds model, with the figures of the results table.
#include <string>
#include <vector>

#include "stats/odds_model.hpp"
#include "stats/overlays.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

// A race's running horses by chance, highest first (entry order among
// equals), beside their chances. The one place the chances are worked out
// for the odds line, the CSV, the card overview and --explain.
struct HorseChance {
    std::size_t horse = 0;  // index into race.horses
    double chance = 0;      // 0..1
};
std::vector<HorseChance> chancesInOrder(const OddsModel& model, const StatsRace& race);

// One line saying which model and how many races of the library, and
// under it, for a model of fewer than racesForSureChances, that they are
// few.
std::vector<std::string> modelLines(const OddsModel& model);

// The races of a card, each horse's chance with its interval, the fair
// odds, the public's odds, the edge and a mark on the overlays; a model of
// too few races gives its lines alone.
std::vector<std::string> oddsText(const std::vector<StatsRace>& card, const OddsModel& model,
                                  const OverlayRule& rule = {});

std::string oddsCsvHeader();
// No rows from a model of too few races.
std::string oddsCsvRows(const std::vector<StatsRace>& card, const OddsModel& model, const OverlayRule& rule = {});

}  // namespace zeltran
