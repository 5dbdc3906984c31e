#include "explain/rule_words.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ability/ability_time.hpp"

namespace zeltran {
namespace {

Decimal d(const char* text) { return Decimal::parse(text); }

TEST(RuleWords, GainBandsAsTheTableHasThem) {
    const struct {
        GainBand band;
        const char* words;
    } cases[] = {
        {GainBand::belowOne, "below 1"},          {GainBand::oneToTwo, "1 up to 2"},
        {GainBand::twoToThree, "2 up to 3"},      {GainBand::threeToFive, "3 up to 5"},
        {GainBand::toSixAndAHalf, "5 up to 6.5"}, {GainBand::toSevenAndAHalf, "6.5 up to 7.5"},
        {GainBand::more, "7.5 or more"},
    };
    for (const auto& c : cases) EXPECT_EQ(gainBandWords(c.band), c.words);
}

// One edit of the table moves the figure and its words together: with the
// fifth band starting at 6 instead of 6.5, a gain of 6.2 earns 5 lengths,
// and both bands beside that limit say so.
TEST(RuleWords, AnEditedGainBandChangesTheCreditAndItsWords) {
    std::array<GainBandRule, gainBands.size()> edited = gainBands;
    edited[5].from = d("6");
    EXPECT_EQ(gainCredit(d("6.2")).credit, 4);
    EXPECT_EQ(gainCredit(d("6.2"), edited).credit, 5);
    EXPECT_EQ(gainCredit(d("6.2"), edited).band, GainBand::toSevenAndAHalf);
    EXPECT_EQ(gainBandWords(GainBand::toSixAndAHalf, edited), "5 up to 6");
    EXPECT_EQ(gainBandWords(GainBand::toSevenAndAHalf, edited), "6 up to 7.5");
    // Ground lost is charged in full, whatever the bands.
    EXPECT_EQ(gainCredit(d("-2.5"), edited).band, GainBand::groundLost);
    EXPECT_EQ(gainCredit(d("-2.5"), edited).credit, -3);
}

TEST(RuleWords, LayoffBandsByTheirLastDays) {
    EXPECT_EQ(layoffBandWords(LayoffBand::upToAWeek), "1 to 7 days");
    EXPECT_EQ(layoffBandWords(LayoffBand::upToThreeWeeks), "8 to 21 days");
    EXPECT_EQ(layoffBandWords(LayoffBand::upToFourWeeks), "22 to 28 days");
    EXPECT_EQ(layoffBandWords(LayoffBand::overFourWeeks), "29 days or more");
    std::array<LayoffBandRule, layoffBands.size()> edited = layoffBands;
    edited[0].lastDay = 10;
    EXPECT_EQ(layoffBandWords(LayoffBand::upToAWeek, edited), "1 to 10 days");
    EXPECT_EQ(layoffBandWords(LayoffBand::upToThreeWeeks, edited), "11 to 21 days");
}

TEST(RuleWords, PairsOfCallsFromTheirRule) {
    const struct {
        IgPair pair;
        const char* words;
        int gap;
    } cases[] = {
        {IgPair::firstToSecond, "first call to second call", 3},
        {IgPair::firstToStretch, "first call to stretch call", 5},
        {IgPair::secondToStretch, "second call to stretch call", 3},
        {IgPair::firstToFinish, "first call to finish", 5},
        {IgPair::secondToFinish, "second call to finish", 5},
        {IgPair::stretchToFinish, "stretch call to finish", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(igPairWords(ruleOf(c.pair)), c.words);
        EXPECT_EQ(ruleOf(c.pair).gap, c.gap);
    }
}

// The test of a pair is worded from its entry: another gap, or other calls,
// read in the words as they would in the rule.
TEST(RuleWords, APairPassesAsItsEntrySays) {
    ShapeCommentsTrace trace;
    trace.standings = {d("17"), d("18"), d("8"), d("2")};
    const std::array<std::int16_t, 4> positions = {9, 8, 4, 1};
    EXPECT_EQ(igPassWords(ruleOf(IgPair::firstToStretch), trace, positions),
              "first call to stretch call: positions 9 - 5 >= 4");
    const IgPairRule edited{IgPair::firstToStretch, CallPoint::second, CallPoint::finish, 4};
    EXPECT_EQ(igPassWords(edited, trace, positions), "second call to finish: positions 8 - 4 >= 1");
    trace.igByStanding = true;
    EXPECT_EQ(igPassWords(edited, trace, positions),
              "second call to finish: standings 18 - 4 >= 2 and positions 8 > 1");
}

}  // namespace
}  // namespace zeltran
