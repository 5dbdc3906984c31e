#include "stats/fair_odds.hpp"

#include <gtest/gtest.h>

namespace zeltran {
namespace {

TEST(FairOdds, ChancesToTheNearestToteStep) {
    const struct {
        double chance;
        const char* odds;
    } cases[] = {
        {0.5, "1-1"},       {2.0 / 7, "5-2"},    // exactly 5-2
        {1.0 / 3, "2-1"},                        // exactly 2-1
        {1 / 3.23, "2-1"},                       // 2.23-1: short of the geometric middle, 2.236
        {1 / 3.24, "5-2"},                       // 2.24-1: past it
        {0.1, "9-1"},       {1 / 22.5, "20-1"},  // 21.5-1, between 20-1 and 25-1
        {1 / 24.0, "25-1"},                      // 23-1
        {0.8, "1-5"},                            // 1-4 is no step: nearest 1-5
        {0.95, "1-5"},                           // shorter than the shortest step
        {1.0, "1-5"},       {0.004, "99-1"},     // longer than the longest
        {0.0, "99-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(fairOdds(c.chance), c.odds) << c.chance;
}

}  // namespace
}  // namespace zeltran
