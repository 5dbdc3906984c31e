#include "stats/stats_race.hpp"

#include <algorithm>

namespace zeltran {

ResultsState resultsState(const StatsRace& race) {
    if (!race.hasResults) return ResultsState::none;
    const bool all = std::all_of(race.horses.begin(), race.horses.end(),
                                 [](const StatsHorse& h) { return h.scratched || h.finish.has_value(); });
    return all ? ResultsState::complete : ResultsState::incomplete;
}

std::optional<double> figureMerit(const StatsHorse& horse, Figure figure) {
    switch (figure) {
        case Figure::esi: return horse.esi;
        case Figure::fsi: return horse.fsi;
        case Figure::avgClass: return horse.avgClass;
        case Figure::pcr: return horse.pcr;
        case Figure::abilityTime:
            if (horse.abilitySeconds) return -*horse.abilitySeconds;
            return std::nullopt;
    }
    return std::nullopt;
}

bool figureBracketed(const StatsHorse& horse, Figure figure) {
    return figure == Figure::abilityTime ? horse.abilityBracketed : horse.ratingBracketed;
}

std::vector<int> figureRanks(const StatsRace& race, Figure figure) {
    std::vector<std::optional<double>> merits;
    merits.reserve(race.horses.size());
    for (const StatsHorse& h : race.horses) merits.push_back(h.scratched ? std::nullopt : figureMerit(h, figure));
    std::vector<int> ranks(race.horses.size(), 0);
    for (std::size_t i = 0; i < merits.size(); ++i) {
        if (!merits[i]) continue;
        int better = 0;
        for (const std::optional<double>& other : merits) better += other && *other > *merits[i];
        ranks[i] = better + 1;
    }
    return ranks;
}

}  // namespace zeltran
