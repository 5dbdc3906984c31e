#include "stats/model_rows.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "stats/odds_model.hpp"

namespace zeltran {

void ModelRows::add(const StatsRace& race) {
    const ResultsState results = resultsState(race);
    if (results == ResultsState::incomplete) ++incomplete_;
    if (results != ResultsState::complete) return;
    switch (fitUse(race)) {
        case FitUse::unratedWinner: ++unratedWinner_; return;
        case FitUse::oneStarter: ++oneStarter_; return;
        case FitUse::fitted: break;
    }
    const RaceFeatures f = raceFeatures(race);
    const std::vector<int> ranks = figureRanks(race, Figure::pcr);
    std::vector<double> x;
    x.reserve(f.rows.size() * featureCount);
    std::vector<std::uint8_t> won;
    std::vector<std::uint8_t> marks;
    for (std::size_t r = 0; r < f.rows.size(); ++r) {
        x.insert(x.end(), f.rows[r].begin(), f.rows[r].end());
        won.push_back(race.horses[f.horse[r]].won() ? 1 : 0);
        marks.push_back(ranks[f.horse[r]] == 1 ? topPcrMark : 0);
        for (std::size_t c = 0; c < featureCount; ++c) {
            if (f.rows[r][c] != f.rows[0][c]) seen_[c] = true;
        }
    }
    rows_.addSet(x, won, marks);
    uniform_ -= std::log(static_cast<double>(f.rows.size()));
    const auto [at, added] = trackIds_.try_emplace(race.track, static_cast<std::uint32_t>(trackIds_.size()));
    keys_.push_back({race.raceDay, at->second, race.raceNumber});
}

std::vector<std::size_t> ModelRows::byDay() const {
    // The tracks by name, as a race's key compares them.
    std::vector<std::uint32_t> rank(trackIds_.size());
    std::uint32_t next = 0;
    for (const auto& entry : trackIds_) rank[entry.second] = next++;
    std::vector<std::size_t> order(keys_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Key& x = keys_[a];
        const Key& y = keys_[b];
        return std::tie(x.day, rank[x.track], x.number) < std::tie(y.day, rank[y.track], y.number);
    });
    return order;
}

}  // namespace zeltran
