#include "stats/fair_odds.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace zeltran {
namespace {

// Odds of `against` to `to`: 5-2 is {5, 2}.
struct Step {
    int against;
    int to;
};

constexpr std::array<Step, 41> steps = {{
    {1, 5},  {2, 5},  {1, 2},  {3, 5},  {4, 5},  {1, 1},  {6, 5},  {7, 5},  {3, 2},  {8, 5},  {9, 5},
    {2, 1},  {5, 2},  {3, 1},  {7, 2},  {4, 1},  {9, 2},  {5, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1},
    {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1},
    {25, 1}, {30, 1}, {40, 1}, {50, 1}, {60, 1}, {70, 1}, {80, 1}, {99, 1},
}};

constexpr bool increasing() {
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i - 1].against * steps[i].to >= steps[i].against * steps[i - 1].to) return false;
    }
    return true;
}
static_assert(increasing(), "the steps go from the shortest odds to the longest");

}  // namespace

std::string fairOdds(double chance) {
    const auto text = [](const Step& s) { return std::to_string(s.against) + "-" + std::to_string(s.to); };
    if (chance >= 1) return text(steps.front());
    if (!(chance > 0)) return text(steps.back());
    const double odds = std::log((1 - chance) / chance);
    const Step* best = &steps.front();
    for (const Step& s : steps) {
        const double distance = std::abs(std::log(static_cast<double>(s.against) / s.to) - odds);
        if (distance < std::abs(std::log(static_cast<double>(best->against) / best->to) - odds)) best = &s;
    }
    return text(*best);
}

std::string toteOdds(double oddsToOne) { return fairOdds(1 / (1 + std::max(0.0, oddsToOne))); }

}  // namespace zeltran
