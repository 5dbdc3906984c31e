#include "explain/card_explanation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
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

const std::filesystem::path expected = std::filesystem::path(__FILE__).parent_path() / "expected";

// Runs the card on scripted devices and keeps each horse as it was rated.
// Each race rates from row 1 of the table up, so a row not after the last
// one starts a race.
// The text against tests/explain/expected/<name>.txt; on a difference the
// text is written beside it as <name>.actual.txt.
::testing::AssertionResult matchesExpected(const std::string& text, const std::string& name) {
    const std::filesystem::path file = expected / (name + ".txt");
    if (std::filesystem::exists(file) && readFile(file) == text) return ::testing::AssertionSuccess();
    writeFile(expected / (name + ".actual.txt"), text);
    return ::testing::AssertionFailure() << "the explanation differs from " << file;
}

std::vector<ExplainedRace> rated(const std::vector<std::string>& answers, const std::string& settings = {}) {
    Session s;
    s.settingsFile.bytes = settings;
    s.keys.type(" ");  // the title screen's key
    for (const std::string& a : answers) s.answer(a);
    std::vector<ExplainedRace> races;
    const HorseRow* last = nullptr;
    const RateHorse record = [&](const HorseContext& horse) {
        rateHorse(horse);
        if (last == nullptr || &horse.row <= last) races.push_back({horse.card, horse.settings, {}, false});
        last = &horse.row;
        HorseRow row{horse.row.name, horse.work.results};
        races.back().horses.push_back({row, horse.work});
    };
    EXPECT_TRUE(s.run([&] { runProgram(s.console, record); }));
    return races;
}

TEST(CardExplanation, WorkedExample) {
    const auto races = rated({
        "belmont", "06/15/94", "3", "4",
        "river lantern", "5", "45", "20", "18", "3", "1", "y", "06/01/94",
        "3", "22.2", "45.4", "104.3", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y",
        "y", "3", "46.1", "2", "1.25", "104.3", "1", "0", "22", "y", "y",
        "midnight rally", "8", "70", "40", "30", "4", "2", "y", "06/09/94",
        "4", "22.4", "45.3", "110.4", "9", "12", "8", "10", "4", "4", "1", "1", "18", "y",
        "n", "n", "y",
        "sleepy hollow", "3", "30", "15", "12", "0", "1", "y", "05/06/94", "y",
        "2", "22.2", "45.4", "58.4", "3", "1", "3", "1.5", "2", "1", "2", "2", "14", "y",
        "n", "n", "n", "n", "n",
    });
    EXPECT_TRUE(matchesExpected(explainCard(races), "worked_example"));
}

// Two races of one card: a sprint, then a route whose horses take their
// Ability Times from sprints and routes, on both paths.
TEST(CardExplanation, TwoRaces) {
    const auto races = rated({
        "belmont park", "06/15/94", "3", "4",
        "Lantern", "6", "52", "15", "14", "1", "4", "y", "06/01/94",
        "4", "22.2", "45.4", "110.3", "6", "7", "5", "5", "4", "4", "2", "1.5", "15", "y", "n",
        "y", "3", "46.1", "2", "1.25", "104.3", "1", "3", "22", "y", "y",
        "Router", "2", "06/10/94",
        "11", "46.4", "111.3", "150", "3", "2", "4", "6", "5", "7", "4", "6.5", "18", "y", "n", "y",
        "n", "y",
        "Old Timer", "4", "30", "14", "13", "2", "1", "y", "05/06/94", "n",
        "4", "22.4", "46", "111.1", "3", "2", "3", "2.5", "2", "1", "2", "0.5", "5", "y",
        "n", "y", "2", "45.3", "3", "2.5", "58.4", "2", "1", "12", "y", "n",
        "n", "n", "y",
        "8", "10",
        "Miler", "5", "45", "20", "18", "3", "1", "y", "05/24/94", "y",
        "10", "46", "111.2", "143.4", "2", "1", "3", "2.5", "2", "1", "2", "0.75", "15", "y", "n", "y",
        "Sprinter", "1", "05/18/94", "n", "y",
        "6", "22.3", "45.3", "123.2", "7", "9", "6", "6", "3", "3.5", "1", "2", "16", "y", "y",
        "y", "6", "46.3", "2", "4.5", "124.1", "3", "2", "19", "y", "y",
        "Fader", "3", "27", "9", "12", "0", "2", "y", "05/20/94", "n", "n",
        "4", "22.1", "45", "110.4", "1", "1", "1", "0.5", "2", "1", "5", "4.5", "24", "y", "n", "n", "y",
        "Long Shot", "0", "05/17/94", "y",
        "9", "47", "112", "143", "4", "3", "4", "3", "3", "2", "3", "2", "20", "y",
        "y", "11", "111.4", "2", "3", "150.2", "1", "2", "28", "y", "n",
        "n", "n", "n",
    });
    EXPECT_TRUE(matchesExpected(explainCard(races), "two_races"));
}

// RIVER LANTERN of the worked example alone: no note.
const std::vector<std::string> lanternCard = {
    "belmont", "06/15/94", "3", "4",
    "river lantern", "5", "45", "20", "18", "3", "1", "y", "06/01/94",
    "3", "22.2", "45.4", "104.3", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y",
    "y", "3", "46.1", "2", "1.25", "104.3", "1", "0", "22", "y",
    "n", "n", "n", "n",
};
// Where its answers stand in that list.
enum Answer : std::size_t {
    lastRaceDate = 12,
    finishTotal = 8,
    firstCallTime = 14,
    secondCallTime = 15,
    finalTime = 16,
    finishPosition = 23,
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
    EXPECT_NE(explainCard(races).find("  Notes on the typed figures: 1, on 1 of the 1 horses\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, MistypedCard, testing::Values(
    Slip{"FifthsDigit", {{secondCallTime, "45.7"}},
         "\"Time at second call (minsec.fifths)\" was typed 45.7: the digit after the point counts fifths of a "
         "second, 0 to 4, and 7 fifths are more than a second."},
    Slip{"Hundredths", {{firstCallTime, "22.45"}},
         "\"Time at first call (minsec.fifths)\" was typed 22.45: more than one digit after the point looks like "
         "hundredths of a second; the digit after the point counts fifths, 0 to 4."},
    Slip{"CallsThatDoNotGrow", {{otherCallTime, "55.4"}, {otherEndTime, "55.3"}},
         "\"Time at end of race (in minsec.fifths)\" was typed 55.3, no later than \"Time after 4 furlongs (in "
         "minsec.fifths)\", typed 55.4: the times of a race grow from one point to the next."},
    Slip{"CallAfterTheFinalTime", {{secondCallTime, "55.4"}, {finalTime, "55.3"}},
         "\"Time at end of race (minsec.fifths)\" was typed 55.3, no later than \"Time at second call "
         "(minsec.fifths)\", typed 55.4: the times of a race grow from one point to the next."},
    Slip{"FinalTimeFarTooSlow", {{finalTime, "118"}},
         "\"Time at end of race (minsec.fifths)\" was typed 118: 78 seconds for 5 1/2 furlongs is slower than 14 "
         "seconds a furlong, far slower than horses run."},
    Slip{"LeaderWithLengthsBehind", {{otherEndLengths, "3"}},
         "\"Lengths behind at end of race\" was typed 3 with \"Position at end of race\" 1: a leader is no lengths "
         "behind, so 3 looks like its lead over the second horse; it counted as 0."},
    Slip{"PositionLargerThanTheField", {{finishPosition, "25"}},
         "\"Position at finish\" was typed 25: more than the 20 horses of the largest fields."},
    Slip{"TotalLargerThanTheField", {{finishTotal, "50"}},
         "The total of all the finish positions was typed 50, more than the 45 horses in the fields of those "
         "races: no position is larger than its field."},
    Slip{"LayoffOverAYear", {{lastRaceDate, "06/01/93"}},
         "The last race date was typed 06/01/93: a layoff of 379 days is over a year; is the year right?",
         {"y"}},  // the long layoff's workout question
    Slip{"AbilityRaceFarFromTheTarget", {{otherCode, "9"}, {otherEndTime, "111.3"}},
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

// The general failure in the second horse: the first one is explained, and
// the race ends with what happened instead of a ranking.
TEST(CardRecorder, KeepsTheRaceTheGeneralFailureStopped) {
    Session s;
    s.keys.type(" ");
    std::vector<std::string> answers = lanternCard;
    answers.resize(answers.size() - 4);
    for (const char* a : {"y", "zero divisor", "5", "5"}) answers.push_back(a);  // as many horses as races
    for (const std::string& a : answers) s.answer(a);
    for (const char* a : {"1", "1", "1", "1", "y"}) s.answer(a);
    CardRecorder recorder;
    const RateHorse record = [&](const HorseContext& horse) {
        recorder.horseStarted(horse);
        rateHorse(horse);
        recorder.horseRated(horse);
    };
    std::optional<RunEnd> end;
    EXPECT_TRUE(s.run([&] { end = runProgram(s.console, record); }));
    EXPECT_EQ(end, RunEnd::generalFailure);
    const auto race = recorder.unfinished();
    ASSERT_TRUE(race.has_value());
    ASSERT_EQ(race->horses.size(), 1u);
    EXPECT_EQ(race->horses[0].row.name, "RIVER LANTERN");
    const std::string text = explainRace(*race);
    EXPECT_NE(text.find("Horse 1: RIVER LANTERN\n"), std::string::npos);
    const std::string ending =
        "The run ended here: the figures of horse 2 could not be worked\n"
        "out, and the horses of this race were lost:\n"
        "  \"You must have screwed up.  You'll have to start over...\"\n";
    EXPECT_TRUE(text.ends_with(ending)) << text.substr(text.size() - 300);
    EXPECT_EQ(text.find("Ranking"), std::string::npos);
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
