// The rules of typed and imported results: dollars, bounds, pools, ordinals,
// the places tied horses take.
#include <gtest/gtest.h>

#include "race/race_results.hpp"

namespace zeltran {
namespace {

TEST(RaceResults, DollarsAsTyped) {
    const struct {
        const char* typed;
        std::optional<Cents> cents;
    } cases[] = {
        {"12.40", 1240}, {"12.4", 1240}, {"12", 1200},  {"$12.40", 1240}, {".50", 50},    {"9999", 999900},
        {"0", 0},        {"", {}},       {"$", {}},     {"12.", {}},      {"12.345", {}}, {"1,240", {}},
        {"-2.10", {}},   {"2.1x", {}},   {" 2.10", {}}, {"1234567", {}},  {"12.4.0", {}}, {"S", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(readDollars(c.typed), c.cents) << c.typed;
}

TEST(RaceResults, PayoffsBetweenTwoTenAndNineThousandNineHundredNinetyNine) {
    EXPECT_EQ(payoffRefusal(209), "A $2 payoff is at least $2.10");
    EXPECT_EQ(payoffRefusal(210), std::nullopt);
    EXPECT_EQ(payoffRefusal(999900), std::nullopt);
    EXPECT_EQ(payoffRefusal(999901), "A $2 payoff is at most $9,999.00");
}

TEST(RaceResults, PoolsAndOrdinals) {
    EXPECT_TRUE(pays(Pool::win, 1));
    EXPECT_FALSE(pays(Pool::win, 2));
    EXPECT_TRUE(pays(Pool::place, 2));
    EXPECT_FALSE(pays(Pool::place, 3));
    EXPECT_TRUE(pays(Pool::show, 3));
    EXPECT_FALSE(pays(Pool::show, 4));
    EXPECT_FALSE(pays(Pool::show, 0));
    const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},     {3, "3rd"},    {4, "4th"},
                                                    {11, "11th"}, {12, "12th"},   {13, "13th"},  {21, "21st"},
                                                    {22, "22nd"}, {101, "101st"}, {111, "111th"}};
    for (const auto& [position, text] : ordinals) EXPECT_EQ(ordinal(position), text);
}

TEST(RaceResults, TiedHorsesTakeAsManyPlacesAsThereAreOfThem) {
    const struct {
        std::vector<int> others;
        int position;
        int starters;
        std::optional<std::string> refusal;
    } cases[] = {
        {{}, 1, 8, {}},
        {{1}, 1, 8, {}},
        {{1, 1}, 3, 8, {}},
        {{1, 2, 3}, 4, 8, {}},
        {{1, 1}, 2, 8, "After 2 horses 1st in a dead heat the next place is 3rd"},
        {{2, 1, 2}, 2, 8, {}},
        {{2, 2, 2}, 3, 8, "After 3 horses 2nd in a dead heat the next place is 5th"},
        {{2, 2, 2}, 4, 8, "After 3 horses 2nd in a dead heat the next place is 5th"},
        {{2, 2, 2}, 5, 8, {}},
        {{1, 1, 3, 3}, 4, 8, "After 2 horses 3rd in a dead heat the next place is 5th"},
        {{1, 1, 3, 3}, 5, 8, {}},
        // The horse typed last makes the dead heat, and a horse already
        // has the place it takes.
        {{2, 1}, 1, 8, "A dead heat of 2 for 1st leaves no 2nd: another horse finished 2nd"},
        {{1, 1, 3}, 1, 8, "A dead heat of 3 for 1st leaves no 3rd: another horse finished 3rd"},
        // The tied places are within the starters.
        {{3}, 3, 4, {}},
        {{3}, 3, 3, "A race of 3 starters has no dead heat of 2 for 3rd"},
        {{1, 1}, 1, 3, {}},
        {{1, 1}, 1, 2, "A race of 2 starters has no dead heat of 3 for 1st"},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const int other : c.others) name += std::to_string(other) + " ";
        EXPECT_EQ(tiedPlacesRefusal(c.others, c.position, c.starters), c.refusal)
            << name << "then " << c.position << " of " << c.starters;
    }
}

// A file's line meets results stored before dead heats were checked: only
// a fault the horse takes part in is its own, and the fault says where the
// horses it clashes with finished.
TEST(RaceResults, ATiedPlacesFaultIsTheHorsesOwnAndSaysWhereItClashes) {
    const struct {
        std::vector<int> others;
        int position;
        std::optional<int> place;
    } cases[] = {
        // The others' own fault.
        {{1, 1, 2}, 4, {}},
        {{1, 1, 2}, 5, {}},
        {{3, 3, 4}, 1, {}},
        // Skipped by a dead heat: where the tied horses finished.
        {{1, 1, 2}, 2, 1},
        {{1, 1}, 2, 1},
        {{2, 2, 2}, 4, 2},
        // Making a dead heat: the first place it takes from another horse.
        {{1, 1, 3}, 1, 3},
        {{1, 2, 3}, 1, 2},
        // Past the starters: the other tied horse.
        {{3}, 3, 3},
    };
    for (const auto& c : cases) {
        const std::optional<TiedPlacesFault> fault = tiedPlacesFault(c.others, c.position, 3);
        EXPECT_EQ(fault ? std::optional<int>(fault->place) : std::nullopt, c.place) << c.position;
    }
}

// The fewest starters finishes need: one a horse that finished, and the
// places a dead heat takes. A race has from 1 to 99.
TEST(RaceResults, TheStartersFinishesNeedAndTheirBounds) {
    const struct {
        std::vector<int> finishes;
        int needed;
    } cases[] = {
        {{}, 0},        {{1}, 1},       {{5}, 5},        {{1, 2}, 2},       {{3, 3}, 4},
        {{1, 1, 3}, 3}, {{2, 2, 2}, 4}, {{1, 9, 9}, 10}, {{1, 2, 3, 4}, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(startersNeeded(c.finishes), c.needed) << c.finishes.size();
    EXPECT_EQ(startersRefusal(0), "A race has from 1 to 99 starters");
    EXPECT_EQ(startersRefusal(100), "A race has from 1 to 99 starters");
    EXPECT_EQ(startersRefusal(1), std::nullopt);
    EXPECT_EQ(startersRefusal(99), std::nullopt);
}

}  // namespace
}  // namespace zeltran
