#pragma once
// The card library's races, and the races of a journal, as the figures'
// plain values.
#include <cstdint>
#include <vector>

#include "race/card_library.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

// A race with the rated horses of its table: no results yet. The lines of
// the table (tableLine, abilityText) only `withTable`: the odds line and the
// card overview show them, the figures and the fit do not.
StatsRace statsRaceOf(const LibraryRace& race, bool withTable = false);

// With the results, when it has them: a horse without a result line did
// not finish where the results could say.
StatsRace statsRaceOf(const StoredRace& stored);
// The same into `out`, whose storage it uses again: a race streamed from
// the library costs no allocation once the races before it were as large.
void readStatsRace(const StoredRace& stored, StatsRace& out);

std::vector<StatsRace> statsRacesOf(const std::vector<StoredRace>& stored);

}  // namespace zeltran
