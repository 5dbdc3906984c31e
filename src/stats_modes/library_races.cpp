#include "stats_modes/library_races.hpp"

#include "numbers/using_format.hpp"
#include "table/horse_line.hpp"

namespace zeltran {
namespace {

// Every field set, so that a race read into the storage of the one before
// keeps nothing of it.
void fillHorse(const LibraryHorse& h, bool withTable, StatsHorse& s) {
    const HorseFigures& r = h.row.figures;
    s.name.assign(h.row.name);
    s.esi.reset();
    s.fsi.reset();
    s.avgClass.reset();
    s.pcr.reset();
    if (r.ratingsWorkedOut) {
        s.esi = r.esi;
        s.fsi = r.fsi;
        s.avgClass = r.avgClass;
        s.pcr = r.pcr;
    }
    s.ratingBracketed = r.ratingInBrackets;
    s.abilitySeconds = h.abilitySeconds;
    s.abilityBracketed = r.abilityInBrackets;
    s.rec = r.rec;
    s.rl = r.rl;
    s.str = r.str;
    s.morningLine = h.row.morningLine;
    s.finalOdds.reset();
    s.toteOdds.reset();
    s.tableLine.clear();
    s.abilityText.clear();
    if (withTable) {
        HorseRow shown = h.row;
        shown.figures.comments.clear();
        s.tableLine = horseLine(shown, 0);
        const std::string time = formatUsing("##.#", r.abilityTime);
        s.abilityText = r.abilityInBrackets ? "[" + time + "]" : time;
    }
    s.scratched = false;
    s.finish.reset();
    s.winCents.reset();
    s.placeCents.reset();
    s.showCents.reset();
}

void fillRace(const LibraryRace& race, bool withTable, StatsRace& out) {
    out.track.assign(race.card.track);
    out.raceDay = static_cast<std::int32_t>(race.card.raceDay);
    out.raceNumber = race.card.raceNumber;
    out.dateText.assign(race.card.dateText);
    out.distanceText.assign(race.card.distanceText);
    out.sprint = isSprint(race.card.distanceCode);
    out.hasResults = false;
    out.starters = 0;
    out.horses.resize(race.horses.size());
    for (std::size_t i = 0; i < race.horses.size(); ++i) fillHorse(race.horses[i], withTable, out.horses[i]);
}

}  // namespace

StatsRace statsRaceOf(const LibraryRace& race, bool withTable) {
    StatsRace out;
    fillRace(race, withTable, out);
    return out;
}

void readStatsRace(const StoredRace& stored, StatsRace& out) {
    fillRace(stored.race, false, out);
    if (!stored.results) return;
    out.hasResults = true;
    out.starters = stored.results->starters;
    for (const HorseResult& result : stored.results->horses) {
        const auto at = static_cast<std::size_t>(result.entry - 1);
        if (result.entry < 1 || at >= out.horses.size()) continue;
        StatsHorse& h = out.horses[at];
        h.scratched = result.scratched;
        if (result.finish) h.finish = *result.finish;
        if (result.win) h.winCents = *result.win;
        if (result.place) h.placeCents = *result.place;
        if (result.show) h.showCents = *result.show;
        if (result.finalOdds) h.finalOdds = result.finalOdds->toOne();
        if (!h.morningLine && result.morningLine) h.morningLine = result.morningLine->toOne();
    }
}

StatsRace statsRaceOf(const StoredRace& stored) {
    StatsRace out;
    readStatsRace(stored, out);
    return out;
}

std::vector<StatsRace> statsRacesOf(const std::vector<StoredRace>& stored) {
    std::vector<StatsRace> races;
    races.reserve(stored.size());
    for (const StoredRace& s : stored) races.push_back(statsRaceOf(s));
    return races;
}

}  // namespace zeltran
