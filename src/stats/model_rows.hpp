#pragma once
// The odds model's data: the running horses of each race that serves the
// fit as compact rows of its features, built once from the races as they
// are read, one at a time, and shared by the fit and its check.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "stats/logit_fit.hpp"
#include "stats/race_features.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

class ModelRows {
public:
    // A race of any kind: those without complete results, or that tell the
    // fit nothing, are only counted.
    void add(const StatsRace& race);

    // The fitted races, one set each, in the order added; a horse's mark
    // says it had the top PCR of its race (ties share it).
    const LogitRows& rows() const { return rows_; }
    static constexpr std::uint8_t topPcrMark = 1;

    int races() const { return static_cast<int>(rows_.sets()); }
    int unratedWinnerRaces() const { return unratedWinner_; }
    int oneStarterRaces() const { return oneStarter_; }
    int incompleteRaces() const { return incomplete_; }
    // Over every fitted race: 1 / starters.
    double uniformLogLikelihood() const { return uniform_; }
    // The feature differed between two starters of a fitted race.
    const std::array<bool, featureCount>& seen() const { return seen_; }

    // The fitted races by day, track and race number, as the check takes
    // them: indices into rows().
    std::vector<std::size_t> byDay() const;

private:
    struct Key {
        std::int32_t day = 0;
        std::uint32_t track = 0;  // into tracks_
        std::int16_t number = 0;
    };
    // The five standardised figures come first; the marks and brackets are flags.
    LogitRows rows_{featureCount, static_cast<std::size_t>(Feature::avgClass) + 1};
    std::vector<Key> keys_;
    std::map<std::string, std::uint32_t, std::less<>> trackIds_;
    int unratedWinner_ = 0;
    int oneStarter_ = 0;
    int incomplete_ = 0;
    double uniform_ = 0;
    std::array<bool, featureCount> seen_{};
};

}  // namespace zeltran
