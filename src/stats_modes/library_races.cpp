#include "stats_modes/library_races.hpp"

#include "numbers/using_format.hpp"
#include "table/horse_line.hpp"

namespace zeltran {

StatsRace statsRaceOf(const LibraryRace& race, bool withTable) {
    StatsRace out;
    out.track = race.card.track;
    out.raceDay = static_cast<std::int32_t>(race.card.raceDay);
    out.raceNumber = race.card.raceNumber;
    out.dateText = race.card.dateText;
    out.distanceText = race.card.distanceText;
    out.sprint = isSprint(race.card.distanceCode);
    for (const LibraryHorse& h : race.horses) {
        const HorseFigures& r = h.row.figures;
        StatsHorse s;
        s.name = h.row.name;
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
        if (withTable) {
            HorseRow shown = h.row;
            shown.figures.comments.clear();
            s.tableLine = horseLine(shown, 0);
            const std::string time = formatUsing("##.#", r.abilityTime);
            s.abilityText = r.abilityInBrackets ? "[" + time + "]" : time;
        }
        out.horses.push_back(std::move(s));
    }
    return out;
}

StatsRace statsRaceOf(const StoredRace& stored) {
    StatsRace out = statsRaceOf(stored.race);
    if (!stored.results) return out;
    out.hasResults = true;
    out.starters = stored.results->starters;
    for (const HorseResult& result : stored.results->horses) {
        const auto at = static_cast<std::size_t>(result.entry - 1);
        if (result.entry < 1 || at >= out.horses.size()) continue;
        StatsHorse& h = out.horses[at];
        h.scratched = result.scratched;
        if (result.finish) h.finish = *result.finish;
        if (result.win) h.winCents = *result.win;
        if (result.finalOdds) h.finalOdds = result.finalOdds->toOne();
        if (!h.morningLine && result.morningLine) h.morningLine = result.morningLine->toOne();
    }
    return out;
}

std::vector<StatsRace> statsRacesOf(const std::vector<StoredRace>& stored) {
    std::vector<StatsRace> races;
    races.reserve(stored.size());
    for (const StoredRace& s : stored) races.push_back(statsRaceOf(s));
    return races;
}

}  // namespace zeltran
