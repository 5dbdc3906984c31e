// Odds as the tote shows them: every form worked to its fraction, and the
// refusals with their reasons.
#include <gtest/gtest.h>

#include "race/tote_odds.hpp"

namespace zeltran {
namespace {

TEST(ToteOdds, EveryFormToItsExactFraction) {
    const struct {
        const char* typed;
        Odds odds;
    } cases[] = {
        {"5-2", {5, 2}},   {"5/2", {5, 2}},    {"9-5", {9, 5}},   {"1-9", {1, 9}},     {"2.50", {5, 2}},
        {"2.5", {5, 2}},   {"2.55", {51, 20}}, {"0.05", {1, 20}}, {"1-20", {1, 20}},   {"even", {1, 1}},
        {"EVEN", {1, 1}},  {"Even", {1, 1}},   {"1-1", {1, 1}},   {"7", {7, 1}},       {"07", {7, 1}},
        {"6-4", {3, 2}},   {"10/4", {5, 2}},   {"999", {999, 1}}, {"999-1", {999, 1}}, {"999.99", {99999, 100}},
        {" 5-2 ", {5, 2}}, {"99-99", {1, 1}},
    };
    for (const auto& c : cases) {
        const Outcome<Odds> read = readOdds(c.typed);
        ASSERT_TRUE(read.ok()) << c.typed << ": " << read.problem().value_or("");
        EXPECT_EQ(*read, c.odds) << c.typed;
    }
}

TEST(ToteOdds, RefusalsSayWhy) {
    const std::string forms = "Type the odds as the tote shows them: 5-2, 5/2, 2.50, 7 or even";
    const std::string nothing = "Odds are more than nothing: the shortest are 1-20";
    const std::string digits = "Odds have at most 3 digits to 1 and 2 decimals (999.99)";
    const std::string shortest = "The shortest odds a tote pays are 1-20 (0.05)";
    const struct {
        const char* typed;
        std::string refusal;
    } cases[] = {
        {"0", nothing},
        {"0.00", nothing},
        {"0-5", nothing},
        {"-2", "Odds are never negative"},
        {"-5-2", "Odds are never negative"},
        {"5-0", "Odds cannot be to nothing (5-0)"},
        {"abc", forms},
        {"", forms},
        {"evens", forms},
        {"5-", forms},
        {"-", "Odds are never negative"},
        {"/2", forms},
        {"5-2-1", forms},
        {"5 - 2", forms},
        {"2.", forms},
        {".50", forms},
        {"+3", forms},
        {"2.5.0", forms},
        {"1e3", forms},
        {"1000", digits},
        {"1000-1", digits},
        {"5-100", digits},
        {"2.505", digits},
        {"1-21", shortest},
        {"0.04", shortest},
        {"1-99", shortest},
    };
    for (const auto& c : cases) EXPECT_EQ(readOdds(c.typed).problem(), c.refusal) << c.typed;
    EXPECT_EQ(oddsOf(100000, 100).problem(), "The longest odds are 999.99 to 1");
}

TEST(ToteOdds, ShownAsTheToteShowsThemAndReadBack) {
    const struct {
        Odds odds;
        const char* shown;
        const char* decimal;
    } cases[] = {
        {{5, 2}, "5-2", "2.50"},     {{1, 1}, "1-1", "1.00"},
        {{7, 1}, "7-1", "7.00"},     {{1, 9}, "1-9", "0.1111"},
        {{51, 20}, "2.55", "2.55"},  {{1, 20}, "0.05", "0.05"},
        {{7, 11}, "7-11", "0.6364"}, {{99999, 100}, "999.99", "999.99"},
        {{3, 10}, "3-10", "0.30"},   {{62, 5}, "12.40", "12.40"},
        {{11, 2}, "5.50", "5.50"},   {{10, 3}, "10-3", "3.3333"},
        {{30, 1}, "30-1", "30.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(oddsText(c.odds), c.shown);
        EXPECT_EQ(oddsDecimalText(c.odds), c.decimal) << c.shown;
        EXPECT_EQ(*readOdds(oddsText(c.odds)), c.odds) << c.shown;
    }
}

}  // namespace
}  // namespace zeltran
