#pragma once
// Six races whose figures are worked out by hand in the tests: a tie at
// the top, a dead heat for the win, a scratch, a winner not rated and a
// bracketed winner. Only PCR and (in race 1) the Ability Time are given.
// Place and show payoffs are typed for every horse in the money but race
// 4's: its field of three had no show pool.
#include <optional>
#include <string>
#include <vector>

#include "stats/stats_race.hpp"

namespace zeltran::test {

inline StatsHorse pcrHorse(std::string name, std::int16_t pcr, std::optional<int> finish,
                           std::optional<int> winCents = std::nullopt) {
    StatsHorse h;
    h.name = std::move(name);
    h.pcr = pcr;
    h.finish = finish;
    h.winCents = winCents;
    return h;
}

// The $2 place and show payoffs of a race's horses, in entry order; 0 for none.
inline void payoffs(StatsRace& race, std::vector<int> place, std::vector<int> show) {
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (place[i] > 0) race.horses[i].placeCents = place[i];
        if (show[i] > 0) race.horses[i].showCents = show[i];
    }
}

inline StatsRace race(std::int16_t number, int starters, std::vector<StatsHorse> horses) {
    StatsRace r;
    r.track = "AQU";
    r.raceDay = 1000 + number;
    r.raceNumber = number;
    r.hasResults = true;
    r.starters = starters;
    r.horses = std::move(horses);
    return r;
}

inline std::vector<StatsRace> handWorkedLibrary() {
    std::vector<StatsRace> races;
    // 1: the top PCR wins at $6.40; it and C share the fastest Ability Time.
    races.push_back(
        race(1, 4, {pcrHorse("A", 120, 1, 640), pcrHorse("B", 110, 2), pcrHorse("C", 100, 3), pcrHorse("D", 90, 4)}));
    races[0].horses[0].abilitySeconds = 70.4;
    races[0].horses[1].abilitySeconds = 71.0;
    races[0].horses[2].abilitySeconds = 70.4;
    // 2: five ran, one of them not rated; the second PCR wins at $5.00.
    races.push_back(
        race(2, 5, {pcrHorse("A", 130, 3), pcrHorse("B", 125, 1, 500), pcrHorse("C", 118, 2), pcrHorse("D", 100, 4)}));
    // 3: A and B tie for the top PCR (both rank 1, C rank 3); B wins at $8.20.
    races.push_back(
        race(3, 4, {pcrHorse("A", 115, 2), pcrHorse("B", 115, 1, 820), pcrHorse("C", 105, 3), pcrHorse("D", 95, 4)}));
    // 4: a dead heat for the win, $3.20 and $4.80; D is scratched.
    races.push_back(race(4, 3,
                         {pcrHorse("A", 140, 1, 320), pcrHorse("B", 120, 1, 480), pcrHorse("C", 110, 3),
                          pcrHorse("D", 100, std::nullopt)}));
    races[3].horses[3].scratched = true;
    // 5: a horse not rated wins.
    races.push_back(
        race(5, 5, {pcrHorse("A", 125, 2), pcrHorse("B", 120, 3), pcrHorse("C", 115, 4), pcrHorse("D", 105, 5)}));
    // 6: the second PCR wins at $12.60, its rating in brackets.
    races.push_back(
        race(6, 4, {pcrHorse("A", 118, 1, 1260), pcrHorse("B", 122, 2), pcrHorse("C", 112, 3), pcrHorse("D", 101, 4)}));
    races[5].horses[0].ratingBracketed = true;
    races[5].horses[3].ratingBracketed = true;

    payoffs(races[0], {360, 420, 0, 0}, {280, 300, 260, 0});
    payoffs(races[1], {0, 340, 400, 0}, {240, 260, 320, 0});
    payoffs(races[2], {300, 460, 0, 0}, {240, 320, 520, 0});
    payoffs(races[3], {260, 300, 0, 0}, {0, 0, 0, 0});
    payoffs(races[4], {540, 0, 0, 0}, {380, 440, 0, 0});
    payoffs(races[5], {600, 380, 0, 0}, {420, 280, 340, 0});
    return races;
}

}  // namespace zeltran::test
