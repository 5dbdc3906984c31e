#pragma once
// The sheet a handicapper takes to the track: per race of a card its top
// horse by PCR, by Ability Time and by fair chance, the horses that show
// early speed, and the races where the figures disagree.
#include <string>
#include <vector>

#include "stats/odds_model.hpp"
#include "stats/overlays.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

// A horse shows early speed when it ranks 1 to 3 by ESI in its race and
// its last race's running line (RL) was "+": near the lead at every call.
bool showsEarlySpeed(const StatsRace& race, std::size_t horse);

// The figures disagree when no horse is top by PCR and by Ability Time
// (and by chance, with a model) at once. A race without both figures does
// not disagree.
bool figuresDisagree(const StatsRace& race, const OddsModel* model);

// One page of 80 columns; without a model (or one of too few races) the
// chance lines say why there are none. With a model, each race names its
// overlays by the rule, the largest edge first.
std::vector<std::string> cardOverview(const std::vector<StatsRace>& card, const OddsModel* model,
                                      const OverlayRule& rule = {});

}  // namespace zeltran
