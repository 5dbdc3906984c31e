// The fixture card's answers, worked out by hand from its fields, and the
// answers given question by question as the dialogue asks.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "pastperf/pp_answers.hpp"
#include "support/pp_fixture_card.hpp"

namespace zeltran::pastperf {
namespace {

using K = JournalKey;
using Expected = std::vector<std::pair<JournalKey, std::string>>;

CardAnswers fixtureAnswers(int pcrRaces = defaultPcrRaces) {
    const PpRead read = readPastPerformances(testing::ppFile(testing::fixtureCardLines()));
    EXPECT_FALSE(read.problem()) << read.problem()->why;
    return cardAnswers(*read, pcrRaces);
}

void expectAnswers(const HorseAnswers& horse, const Expected& expected) {
    ASSERT_EQ(horse.answers.size(), expected.size()) << horse.name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(keyName(horse.answers[i].key), keyName(expected[i].first)) << horse.name << " answer " << i;
        EXPECT_EQ(horse.answers[i].text, expected[i].second) << horse.name << " " << keyName(expected[i].first);
    }
}

// The totals' answers, the last race's date and the three workout answers.
Expected start(const char* name, std::vector<std::string> totals, const char* lastRace, const char* a, const char* b,
               const char* c) {
    Expected e = {{K::name, name}};
    const K keys[] = {K::racesUsed,         K::fieldHorses,      K::secondCallTotal, K::finishTotal,
                      K::higherClassPoints, K::lowerClassPoints, K::totalsCorrect};
    for (std::size_t i = 0; i < totals.size(); ++i) e.emplace_back(keys[i], totals[i]);
    e.insert(e.end(),
             {{K::lastRaceDate, lastRace}, {K::workout10Days, a}, {K::workout21Days, b}, {K::strongWorkout, c}});
    return e;
}

// The most recent race: length, three times, four calls, variant.
void recent(Expected& e, const char* code, std::vector<std::string> times, std::vector<std::string> calls,
            const char* variant) {
    e.emplace_back(K::recentLength, code);
    const K timeKeys[] = {K::firstCallTime, K::secondCallTime, K::finalTime};
    for (std::size_t i = 0; i < 3; ++i) e.emplace_back(timeKeys[i], times[i]);
    const K callKeys[] = {K::firstCallPosition, K::firstCallLengths, K::secondCallPosition, K::secondCallLengths,
                          K::stretchPosition,   K::stretchLengths,   K::finishPosition,     K::finishLengths};
    for (std::size_t i = 0; i < 8; ++i) e.emplace_back(callKeys[i], calls[i]);
    e.insert(e.end(), {{K::recentVariant, variant}, {K::recentCorrect, "y"}});
}

void shape(Expected& e, const char* evenly, const char* dropping, const char* after28) {
    e.insert(e.end(), {{K::ranEvenly, evenly}, {K::droppingInClass, dropping}, {K::after28Days, after28}});
}

void otherRace(Expected& e, std::vector<std::string> answers) {
    e.emplace_back(K::otherRace, "y");
    const K keys[] = {K::otherRaceLength, K::otherCallTime,    K::otherCallPosition, K::otherCallLengths,
                      K::otherEndTime,    K::otherEndPosition, K::otherEndLengths,   K::otherRaceVariant};
    for (std::size_t i = 0; i < 8; ++i) e.emplace_back(keys[i], answers[i]);
    e.emplace_back(K::otherRaceCorrect, "y");
}

TEST(PastPerformanceAnswers, RacesInTheOrderOfTheirNumbersAndWhatIsLeftOut) {
    const CardAnswers card = fixtureAnswers();
    EXPECT_FALSE(card.unusable);
    EXPECT_EQ(card.track, "AQU");
    EXPECT_EQ(card.dateTyped, "03/15/2024");
    ASSERT_EQ(card.races.size(), 3u);
    EXPECT_EQ(card.races[0].raceNumber, 1);
    EXPECT_EQ(card.races[0].distanceCode, 4);
    EXPECT_EQ(card.races[1].raceNumber, 2);
    EXPECT_FALSE(card.races[1].typed()) << "7 1/2 furlongs is no length of the menu";
    EXPECT_EQ(card.races[1].yards, 1650);
    EXPECT_EQ(card.races[2].raceNumber, 3);
    EXPECT_EQ(card.races[2].distanceCode, 10);

    const auto names = [](const RaceAnswers& r) {
        std::vector<std::string> rated, left;
        for (const HorseAnswers& h : r.horses) rated.push_back(h.name);
        for (const LeftOutHorse& h : r.leftOut) left.push_back(h.name + ": " + reasonText(h));
        return std::pair{rated, left};
    };
    EXPECT_EQ(names(card.races[0]).first, (std::vector<std::string>{"EVEN STEVEN", "BAD VARIANT", "LONG LAYOFF"}));
    EXPECT_EQ(names(card.races[0]).second, (std::vector<std::string>{"FIRST TIMER: no past race"}));
    EXPECT_EQ(names(card.races[2]).first, (std::vector<std::string>{"ROUTE RUNNER"}));
    EXPECT_EQ(names(card.races[2]).second,
              (std::vector<std::string>{"NO FRACTION: its most recent race has no 4-furlong time",
                                        "NOWHERE TO RUN: no race that can serve for the Ability Time"}));
    EXPECT_EQ(card.races[2].horses[0].line, 1);
    EXPECT_EQ(card.races[2].horses[0].morningLine, 350);
}

TEST(PastPerformanceAnswers, EachHorseWorkedOutByHand) {
    const CardAnswers card = fixtureAnswers();
    const std::vector<HorseAnswers>& race1 = card.races[0].horses;

    // Five races used of six that count (the pulled-up one does not):
    // 8+10+7+12+6 horses, calls 5+3+6+1+4, finishes 4+2+7+1+3. $40,000 and
    // $36,000 (1.2 times $30,000 exactly) are higher, $25,000 (its 1.2
    // times is $30,000) lower, $30,000 neither, the empty purse neither.
    // 22.11 s is 22 and 1/5, 45.30 is 45 and 2/5, 70.96 is 1:11 flat.
    Expected even = start("EVEN STEVEN", {"5", "43", "19", "17", "2", "1", "y"}, "03/01/2024", "n", "n", "n");
    recent(even, "4", {"22.1", "45.2", "111.0"}, {"5", "4.5", "5", "5", "4", "4", "4", "3.25"}, "18");
    shape(even, "y", "n", "n");
    even.emplace_back(K::otherRace, "n");
    expectAnswers(race1[0], even);

    // 25 days off: a 4-furlong work 15 days back, a 3-furlong one after it.
    // The recent race's variant of 45 is out of 9 to 40: the Ability Time
    // from the 1 1/16 miles before it, for a sprint after 4 furlongs (its
    // first call) and 6 (its second). 21.90 s is 22 flat, 44.85 is 44 and
    // 4/5 (224.25 fifths), 71.40 is 1:11 2/5 (357.0 fifths); 47.10 is 47
    // 1/5, 71.55 is 1:11 3/5 (357.75 fifths). $45,000 is a drop from 1.2
    // times $30,000; its race came 35 days after the one before.
    Expected bad = start("BAD VARIANT", {"2", "19", "3", "4", "1", "0", "y"}, "02/19/2024", "n", "y", "n");
    recent(bad, "4", {"22.0", "44.4", "111.2"}, {"1", "2", "1", "1.5", "2", "0.5", "3", "1.75"}, "45");
    shape(bad, "n", "y", "y");
    otherRace(bad, {"10", "47.1", "3", "2.5", "111.3", "2", "1", "22"});
    expectAnswers(race1[1], bad);

    // 40 days off, a bullet 4-furlong work 6 days back (the 3-furlong work
    // came before it). 1650 yards is 110 from 7 furlongs and from a mile:
    // the shorter, code 6, a sprint: calls at 2 and 4 furlongs. 89.50 s is
    // 1:29 3/5. $20,000 times 1.2 is below $30,000: a lower class point.
    Expected layoff = start("LONG LAYOFF", {"1", "7", "5", "2", "0", "1", "y"}, "02/04/2024", "y", "n", "y");
    recent(layoff, "6", {"23.0", "46.1", "129.3"}, {"6", "7", "5", "6", "3", "2", "2", "1"}, "20");
    shape(layoff, "n", "n", "n");
    layoff.emplace_back(K::otherRace, "n");
    expectAnswers(race1[2], layoff);

    // A route: the recent race of 1 1/2 miles cannot serve, the 1 1/8 miles
    // before it can: after 6 furlongs (second call) and at the end. Its
    // calls at 4 and 6 furlongs: 48.02 is 48 flat, 72.39 1:12 2/5, 149.87
    // 2:29 4/5. $60,000 is 1.2 times $50,000 exactly: a higher class point
    // and a drop in class. The winner's lead of .5 is typed as it is.
    Expected route = start("ROUTE RUNNER", {"2", "19", "7", "3", "1", "0", "y"}, "02/22/2024", "y", "n", "y");
    recent(route, "14", {"48.0", "112.2", "229.4"}, {"4", "3", "3", "2.25", "2", "1", "1", "0.5"}, "25");
    shape(route, "n", "y", "y");
    otherRace(route, {"11", "112.0", "4", "4.5", "150.0", "2", "1.25", "30"});
    expectAnswers(card.races[2].horses[0], route);
}

TEST(PastPerformanceAnswers, TheWordsOfTheRuleBehindEachAnswer) {
    const CardAnswers card = fixtureAnswers();
    const auto reason = [&](std::size_t race, std::size_t horse, K key) {
        const std::string* words = card.races[race].horses[horse].reasonFor(key);
        return words ? *words : "(none)";
    };
    EXPECT_EQ(reason(0, 0, K::racesUsed),
              "the most recent races with entrants, a second-call position and a finish position, at most 5: races "
              "1, 2, 3, 5 and 6 back");
    EXPECT_EQ(reason(0, 0, K::fieldHorses), "entrants 8 + 10 + 7 + 12 + 6");
    EXPECT_EQ(reason(0, 0, K::higherClassPoints),
              "higher class: race 2 back, purse $40,000 against today's $30,000; higher class: race 5 back, purse "
              "$36,000 against today's $30,000");
    EXPECT_EQ(reason(0, 0, K::lowerClassPoints), "lower class: race 3 back, purse $25,000 against today's $30,000");
    EXPECT_EQ(reason(0, 0, K::firstCallTime), "the 2-furlong fraction, 22.11 seconds, to the nearest fifth");
    EXPECT_EQ(reason(0, 0, K::ranEvenly), "the trip comment \"Evenly late\" has the word \"even\" or \"evenly\"");
    EXPECT_EQ(reason(0, 0, K::droppingInClass),
              "today's purse $30,000 times 1.2 is $36,000, more than the recent race's $30,000");
    EXPECT_EQ(reason(0, 0, K::otherRace), "the most recent race can serve: 6 furlongs, Track Variant 18");
    EXPECT_EQ(reason(0, 0, K::stretchLengths), "(none)") << "a rule only where one decided";
    EXPECT_EQ(reason(0, 1, K::workout21Days),
              "a work of 880 yards on 02/29/2024, 15 days before, then a work of 660 yards on 03/10/2024, 5 days "
              "before");
    EXPECT_EQ(reason(0, 1, K::higherClassPoints), "higher class: race 1 back, purse $45,000 against today's $30,000");
    EXPECT_EQ(reason(0, 1, K::lowerClassPoints),
              "no race used of a lower class: a purse of $25,000 or less, whose 1.2 times is at most today's $30,000");
    EXPECT_EQ(reason(0, 1, K::after28Days), "35 days from the race before it, more than 28");
    EXPECT_EQ(reason(0, 1, K::otherRace),
              "the most recent race cannot serve (its Track Variant 45 is not 9 to 40): race 2 back, 1 1/16 miles, "
              "Track Variant 22, can");
    EXPECT_EQ(reason(0, 1, K::otherEndTime), "its 6-furlong fraction, 71.55 seconds");
    EXPECT_EQ(reason(0, 2, K::strongWorkout), "a work of 880 yards on 03/09/2024, 6 days before, the best of its day");
    EXPECT_EQ(reason(0, 2, K::recentLength), "1650 yards: nearest 7 furlongs (1540), as near as 1 mile, the shorter");
    EXPECT_EQ(reason(0, 2, K::racesUsed),
              "the most recent races with entrants, a second-call position and a finish position, at most 5: race 1 "
              "back");
    EXPECT_EQ(reason(2, 0, K::workout10Days), "a work of 1100 yards on 03/11/2024, 4 days before");
    EXPECT_EQ(reason(2, 0, K::otherRace),
              "the most recent race cannot serve (1 1/2 miles is too long): race 2 back, 1 1/8 miles, Track Variant "
              "30, can");
    EXPECT_EQ(reason(2, 0, K::otherCallTime), "its 6-furlong fraction, 72.00 seconds");
}

TEST(PastPerformanceAnswers, PcrRacesFromOneToTen) {
    // Ten races let the seventh in: 11 more horses, call 8, finish 9, and
    // $25,001 is neither class.
    const CardAnswers ten = fixtureAnswers(10);
    const HorseAnswers& all = ten.races[0].horses[0];
    EXPECT_EQ(*all.answerTo(K::racesUsed), "6");
    EXPECT_EQ(*all.answerTo(K::fieldHorses), "54");
    EXPECT_EQ(*all.answerTo(K::secondCallTotal), "27");
    EXPECT_EQ(*all.answerTo(K::finishTotal), "26");
    EXPECT_EQ(*all.answerTo(K::higherClassPoints), "2");
    EXPECT_EQ(*all.answerTo(K::lowerClassPoints), "1");
    const CardAnswers single = fixtureAnswers(1);
    const HorseAnswers& one = single.races[0].horses[0];
    EXPECT_EQ(*one.answerTo(K::racesUsed), "1");
    EXPECT_EQ(*one.answerTo(K::fieldHorses), "8");
}

TEST(PastPerformanceAnswers, GivenByKeyAsTheDialogueAsks) {
    const CardAnswers card = fixtureAnswers();
    CardAnswerSource source(card);
    const auto ask = [&](K key) { return source.answer(key).value_or("(none)"); };
    EXPECT_EQ(ask(K::track), "AQU");
    EXPECT_EQ(ask(K::raceDate), "03/15/2024");
    EXPECT_EQ(ask(K::raceNumber), "1");
    EXPECT_EQ(ask(K::raceLength), "4");
    EXPECT_EQ(ask(K::name), "EVEN STEVEN");
    EXPECT_EQ(ask(K::racesUsed), "5");
    // A layoff of 14 days asks no workout question; E comes, D and F not.
    EXPECT_EQ(ask(K::lastRaceDate), "03/01/2024");
    EXPECT_EQ(ask(K::ranEvenly), "y");
    EXPECT_EQ(ask(K::otherRace), "n");
    EXPECT_EQ(ask(K::otherRace), "(none)") << "asked again: the answer was refused";
    EXPECT_EQ(ask(K::anotherHorse), "y");
    EXPECT_EQ(ask(K::name), "BAD VARIANT");
    EXPECT_EQ(ask(K::otherRaceLength), "10");
    EXPECT_EQ(ask(K::anotherHorse), "y");
    EXPECT_EQ(ask(K::name), "LONG LAYOFF");
    EXPECT_EQ(ask(K::strongWorkout), "y");
    EXPECT_EQ(ask(K::otherRaceLength), "(none)") << "this horse keeps its recent race";
    EXPECT_EQ(ask(K::anotherHorse), "n");
    EXPECT_EQ(ask(K::hardCopy), "n");
    EXPECT_EQ(ask(K::saveFile), "n");
    EXPECT_EQ(ask(K::anotherRace), "y");
    // Race 2 is left out: race 3 comes next.
    EXPECT_EQ(ask(K::raceNumber), "3");
    EXPECT_EQ(ask(K::raceLength), "10");
    EXPECT_EQ(ask(K::name), "ROUTE RUNNER");
    EXPECT_EQ(ask(K::workout10Days), "y");
    EXPECT_EQ(ask(K::anotherHorse), "n");
    EXPECT_EQ(ask(K::name), "(none)") << "no fifth horse";
    EXPECT_EQ(ask(K::hardCopy), "n");
    EXPECT_EQ(ask(K::saveFile), "n");
    EXPECT_FALSE(source.finished());
    EXPECT_EQ(ask(K::anotherRace), "n");
    EXPECT_TRUE(source.finished());
    EXPECT_EQ(ask(K::raceNumber), "(none)");
}

TEST(PastPerformanceAnswers, NamesAsTheyAreTypedAndHorsesThatCannotBeTyped) {
    using testing::PpLine;
    using testing::PpPastRace;
    const PpPastRace race = {"20240301",           "14", "1320",  "9",     "", "30000", {"2", "2", "2", "2"},
                             {"1", "1", "1", "1"}, "20", "22.00", "45.00", "", "71.00"};
    std::vector<PpLine> lines;
    const char* names[] = {"DOE, JOHN", "SAY \"\"WHEN\"\"", "", "LATE"};
    for (const char* name : names) lines.push_back(PpLine("AQU", "20240315", 1, "1320", "30000", name).past(0, race));
    // A last race on the day of the race itself.
    lines.push_back(PpLine("AQU", "20240315", 1, "1320", "30000", "SAME DAY").past(0, race).text(256, "20240315"));
    // Three races whose fields held it alone would make a zero divisor.
    PpLine alone("AQU", "20240315", 1, "1320", "30000", "ALONE");
    for (int i = 0; i < 3; ++i) alone.past(i, race).number(346 + i, "1");
    lines.push_back(alone);
    // A race of sixteen horses that can be rated takes fifteen.
    for (int i = 0; i < 16; ++i)
        lines.push_back(PpLine("AQU", "20240315", 2, "1320", "30000", "HORSE " + std::to_string(i + 1)).past(0, race));

    const PpRead read = readPastPerformances(testing::ppFile(lines));
    ASSERT_FALSE(read.problem()) << read.problem()->why;
    const CardAnswers card = cardAnswers(*read);
    const RaceAnswers& first = card.races[0];
    ASSERT_EQ(first.horses.size(), 2u);
    EXPECT_EQ(*first.horses[0].answerTo(K::name), "\"DOE, JOHN\"");
    EXPECT_EQ(*first.horses[1].answerTo(K::name), "LATE");
    ASSERT_EQ(first.leftOut.size(), 4u);
    EXPECT_EQ(reasonText(first.leftOut[0]), "a name the dialogue cannot take");
    EXPECT_EQ(first.leftOut[0].name, "SAY \"WHEN\"");
    EXPECT_EQ(reasonText(first.leftOut[1]), "no name");
    EXPECT_EQ(reasonText(first.leftOut[2]), "its last race is not before today's");
    EXPECT_EQ(reasonText(first.leftOut[3]), "no other horse ran in the races its totals use");
    const RaceAnswers& second = card.races[1];
    EXPECT_EQ(second.horses.size(), 15u);
    ASSERT_EQ(second.leftOut.size(), 1u);
    EXPECT_EQ(second.leftOut[0].name, "HORSE 16");
    EXPECT_EQ(reasonText(second.leftOut[0]), "the race has 15 horses already");
}

TEST(PastPerformanceAnswers, ACardWithNothingToType) {
    using testing::PpLine;
    const PpRead read = readPastPerformances(testing::ppFile({PpLine("AQU", "20240315", 1, "1320", "30000", "NEW")}));
    ASSERT_TRUE(read);
    const CardAnswers card = cardAnswers(*read);
    EXPECT_EQ(card.unusable, "no race of the card has a horse that can be rated");
    EXPECT_EQ(CardAnswerSource(card).answer(K::track), std::nullopt);
}

}  // namespace
}  // namespace zeltran::pastperf
