#include "stats/stats_race.hpp"

namespace zeltran {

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
    std::vector<int> ranks(race.horses.size(), 0);
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        const auto merit = race.horses[i].scratched ? std::nullopt : figureMerit(race.horses[i], figure);
        if (!merit) continue;
        int better = 0;
        for (const StatsHorse& other : race.horses) {
            if (other.scratched) continue;
            const auto theirs = figureMerit(other, figure);
            if (theirs && *theirs > *merit) ++better;
        }
        ranks[i] = better + 1;
    }
    return ranks;
}

}  // namespace zeltran
