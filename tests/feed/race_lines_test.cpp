// Where a race begins in a journal, and the lines of its answers, as the
// card library records them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "feed/race_lines.hpp"

namespace zeltran {
namespace {

TEST(RaceLines, ARaceBeginsAtARaceNumberThatDoesNotFollowOne) {
    struct Case {
        std::string_view previous, key;
        bool begins;
    };
    for (const Case& c : {
             Case{"", "race-number", true},              // the journal's first answer
             Case{"race-date", "race-number", true},     // the card's first race
             Case{"another-race", "race-number", true},  // the next race
             Case{"race-number", "race-number", false},  // refused or typed again: the same race
             Case{"race-number", "race-length", false},  // the race goes on
             Case{"", "track", false},
             Case{"race-numbers", "race-number", true},  // keys compare whole
             Case{"race-number", "race-numbers", false},
         }) {
        EXPECT_EQ(beginsRace(c.previous, c.key), c.begins) << c.previous << " then " << c.key;
    }
}

TEST(RaceLines, FromTheFirstTryAtTheRaceNumberToTheLastLineTaken) {
    RaceLines lines;
    EXPECT_EQ(lines.firstLine(), 0);
    EXPECT_EQ(lines.begun(), 0);
    const auto take = [&](const std::vector<std::pair<std::string, int>>& keyed) {
        for (const auto& [key, line] : keyed) lines.taken(key, line);
    };
    // A race number refused and typed again, with a note (not told) between
    // the horse's lines.
    take({{"track", 3}, {"race-date", 4}, {"race-number", 5}, {"race-number", 6}, {"race-length", 7}, {"name", 9}});
    EXPECT_EQ(lines.firstLine(), 5);
    EXPECT_EQ(lines.lastLine(), 9);
    EXPECT_EQ(lines.begun(), 1);

    take({{"hard-copy", 10}, {"another-race", 11}, {"race-number", 12}});
    EXPECT_EQ(lines.firstLine(), 12);
    EXPECT_EQ(lines.lastLine(), 12);
    EXPECT_EQ(lines.begun(), 2);
    // The same race number again, later on the card: a race begun again.
    take({{"another-race", 13}, {"race-number", 14}});
    EXPECT_EQ(lines.firstLine(), 14);
    EXPECT_EQ(lines.begun(), 3);
}

}  // namespace
}  // namespace zeltran
