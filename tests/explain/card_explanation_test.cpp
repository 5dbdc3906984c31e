#include "explain/card_explanation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "explain/card_recorder.hpp"
#include "explain/horse_explanation.hpp"
#include "flow/main_flow.hpp"
#include "race/settings.hpp"
#include "support/session.hpp"
#include "support/settings_records.hpp"

namespace zeltran::test {
namespace {

// Runs the card on scripted devices and keeps each race as it was rated.
std::vector<ExplainedRace> rated(const std::vector<std::string>& answers, const std::string& settings = {}) {
    Session s;
    s.settingsFile.bytes = settings;
    s.keys.type(" ");  // the title screen's key
    for (const std::string& a : answers) s.answer(a);
    CardRecorder recorder;
    std::vector<ExplainedRace> races;
    const RateHorse rate = [&](const HorseContext& horse) {
        recorder.horseStarted(horse);
        rateHorse(horse);
        recorder.horseRated(horse);
    };
    const RaceRated raceRated = [&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
        races.push_back(recorder.raceRated(card, table, ratedCount));
    };
    EXPECT_TRUE(s.run([&] { runProgram(s.console, rate, raceRated); }));
    return races;
}

// The title and every race, as --explain writes them.
std::string explainCard(const std::vector<ExplainedRace>& races) {
    if (races.empty()) return {};
    std::string text = explainTitle(races.front().card);
    for (const ExplainedRace& race : races) text += explainRace(race);
    return text;
}

// RIVER LANTERN of the worked example alone: no note.
const std::vector<std::string> lanternCard = {
    "belmont", "06/15/94", "3",        "4",  "river lantern",
    "5",       "45",       "20",       "18", "3",
    "1",       "y",        "06/01/94", "3",  "22.2",
    "45.4",    "104.3",    "2",        "1",  "2",
    "1",       "3",        "2",        "3",  "2",
    "22",      "y",        "y",        "3",  "46.1",
    "2",       "1.25",     "104.3",    "1",  "0",
    "22",      "y",        "n",        "n",  "n",
    "n",
};
// Where its answers stand in that list.
enum Answer : std::size_t {
    lastRaceDate = 12,
    finishTotal = 8,
    firstCallTime = 14,
    secondCallTime = 15,
    finalTime = 16,
    finishPosition = 23,
    finishLengths = 24,
    recentCorrect = 26,
    otherCode = 28,
    otherCallTime = 29,
    otherEndTime = 32,
    otherEndLengths = 34,
};

struct Slip {
    const char* name;
    std::vector<std::pair<Answer, const char*>> typed;
    const char* note;
    std::vector<std::string> extra = {};  // answers to questions the slip brings, after the last one changed
};
void PrintTo(const Slip& c, std::ostream* out) { *out << c.name; }

class MistypedCard : public testing::TestWithParam<Slip> {};

TEST_P(MistypedCard, GivesItsNote) {
    const Slip& slip = GetParam();
    std::vector<std::string> answers = lanternCard;
    std::size_t last = 0;
    for (const auto& [at, text] : slip.typed) {
        answers[at] = text;
        last = std::max<std::size_t>(last, at);
    }
    answers.insert(answers.begin() + static_cast<std::ptrdiff_t>(last + 1), slip.extra.begin(), slip.extra.end());
    const auto races = rated(answers);
    ASSERT_EQ(races.size(), 1u);
    ASSERT_EQ(races[0].horses.size(), 1u);
    EXPECT_EQ(horseNotes(races[0].card, races[0].horses[0].work), Notes{slip.note});
    EXPECT_NE(explainCard(races).find("  Notes on the typed figures: 1, on 1 of the 1 horses\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MistypedCard,
    testing::Values(
        Slip{"FifthsDigit",
             {{secondCallTime, "45.7"}},
             "\"Time at second call (minsec.fifths)\" was typed 45.7: the digit after the point counts fifths of a "
             "second, 0 to 4, and 7 fifths are more than a second."},
        Slip{"Hundredths",
             {{firstCallTime, "22.45"}},
             "\"Time at first call (minsec.fifths)\" was typed 22.45: more than one digit after the point looks like "
             "hundredths of a second; the digit after the point counts fifths, 0 to 4."},
        // Typed as "22.20" and read back as the single 22.2.
        Slip{"HundredthsWithATrailingZero",
             {{firstCallTime, "22.20"}},
             "\"Time at first call (minsec.fifths)\" was typed 22.20: more than one digit after the point looks like "
             "hundredths of a second; the digit after the point counts fifths, 0 to 4."},
        Slip{"HundredthsOnTheOtherRace",
             {{otherCallTime, "46.10"}},
             "\"Time after 4 furlongs (in minsec.fifths)\" was typed 46.10: more than one digit after the point looks "
             "like hundredths of a second; the digit after the point counts fifths, 0 to 4."},
        Slip{"CallsThatDoNotGrow",
             {{otherCallTime, "55.4"}, {otherEndTime, "55.3"}},
             "\"Time at end of race (in minsec.fifths)\" was typed 55.3, no later than \"Time after 4 furlongs (in "
             "minsec.fifths)\", typed 55.4: the times of a race grow from one point to the next."},
        Slip{"CallAfterTheFinalTime",
             {{secondCallTime, "55.4"}, {finalTime, "55.3"}},
             "\"Time at end of race (minsec.fifths)\" was typed 55.3, no later than \"Time at second call "
             "(minsec.fifths)\", typed 55.4: the times of a race grow from one point to the next."},
        Slip{"FinalTimeFarTooSlow",
             {{finalTime, "118"}},
             "\"Time at end of race (minsec.fifths)\" was typed 118: 78 seconds for 5 1/2 furlongs is slower than 14 "
             "seconds a furlong, far slower than horses run."},
        Slip{"LeaderWithLengthsBehind",
             {{otherEndLengths, "3"}},
             "\"Lengths behind at end of race\" was typed 3 with \"Position at end of race\" 1: a leader is no lengths "
             "behind, so 3 looks like its lead over the second horse; it counted as 0."},
        // So far behind, the finish counts as weakened: the question F follows
        // the confirmation.
        Slip{"TailedOffFarBehindAtTheFinish",
             {{finishLengths, "101"}, {recentCorrect, "y"}},
             "\"Lengths behind at finish\" was typed 101: more than 100 lengths, farther back than even a tailed-off "
             "horse finishes.",
             {"n"}},
        Slip{"PositionLargerThanTheField",
             {{finishPosition, "25"}},
             "\"Position at finish\" was typed 25: more than the 20 horses of the largest fields."},
        Slip{"TotalLargerThanTheField",
             {{finishTotal, "50"}},
             "The total of all the finish positions was typed 50, more than the 45 horses in the fields of those "
             "races: no position is larger than its field."},
        Slip{"LayoffOverAYear",
             {{lastRaceDate, "06/01/93"}},
             "The last race date was typed 06/01/93: a layoff of 379 days is over a year; is the year right?",
             {"y"}},  // the long layoff's workout question
        Slip{"AbilityRaceFarFromTheTarget",
             {{otherCode, "9"}, {otherEndTime, "111.3"}},
             "The Ability Time race, 1 mile 70 yds., is 2 furlongs or more longer than the 6 furlongs of a sprint's "
             "Ability Time: its time says less the farther it is carried."}));

// A route factor of 110 gives weights that are no whole numbers: the
// singles as held, and the quotient cut, not rounded, before the rounding.
TEST(CardExplanation, PcrWithWeightsOfTheRouteFactor) {
    std::vector<std::string> answers = lanternCard;
    answers[3] = "7";  // a mile: the route factor weighs the calls
    const auto races = rated(answers, enabled("100", "110", "3"));
    ASSERT_EQ(races.size(), 1u);
    const Lines lines = explainHorse(races[0].card, 1, races[0].horses[0].row, races[0].horses[0].work, {});
    const auto at = std::find(lines.begin(), lines.end(), "  Performance Class Rating");
    ASSERT_NE(at, lines.end());
    const Lines pcr(at + 8, at + 12);
    EXPECT_EQ(pcr, (Lines{
                       "    Weights from the route factor: call 110 / 100 = 1.1, finish",
                       "      2 / (1.1 + 1) = 0.95238096, 2nd call 0.95238096 x 1.1 = 1.0476191",
                       "    PCR      45 / (20 x 1.0476191 + (18 x 0.95238096 - 2)) x 100",
                       "             = 45 / 36.09... x 100 = 124.67..., rounded: 125",
                   }));
}

TEST(MistypedCard, NoneOnAFairCard) {
    const auto races = rated(lanternCard);
    ASSERT_EQ(races.size(), 1u);
    EXPECT_TRUE(horseNotes(races[0].card, races[0].horses[0].work).empty());
    const std::string text = explainCard(races);
    EXPECT_EQ(text.find("Notes on what was typed"), std::string::npos);
    EXPECT_NE(text.find("  Notes on the typed figures: none\n"), std::string::npos);
}

}  // namespace
}  // namespace zeltran::test
