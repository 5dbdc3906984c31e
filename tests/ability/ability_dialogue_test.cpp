#include <gtest/gtest.h>

#include "ability/ability_steps.hpp"
#include "flow/main_flow.hpp"
#include "numbers/conversions.hpp"
#include "numbers/using_format.hpp"
#include "race/horse_work.hpp"
#include "race/race_time.hpp"
#include "race/settings.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::Session;

bool endsWith(std::string text, const std::string& end) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void frame(Session& s) {
    s.console.setViewport(5, 19);
    s.console.clearViewport();
}

struct AbilityDialogue : ::testing::Test {
    Session s;
    RaceCard card;
    Settings settings;
    HorseRow row{"FLYER", {}};
    HorseRow other{"X", {}};  // the horse of a fresh session
    HorseWork work;

    void SetUp() override {
        s.console.setViewport(5, 19);
        s.console.clearViewport();
        target(TargetKind::sprint);
    }
    void target(TargetKind kind) {
        card.distanceCode = kind == TargetKind::sprint ? 4 : 10;
        card.furlongs = distanceOf(card.distanceCode)->furlongs;
    }
    // A most recent race of the given code; its figures are those of the
    // route worked example (a mile and a sixteenth, variant 15).
    void recentRace(std::int16_t code, std::int16_t variant = 15) {
        RecentRace& r = work.recent;
        r.distanceCode = code;
        r.firstCallTime = toSecFifths(Decimal::ofSingle(46.1f));
        r.firstCall.lengths = Decimal::ofSingle(1.0f);
        r.secondCallTime = toSecFifths(Decimal::ofSingle(111.2f));
        r.secondCall.lengths = Decimal::ofSingle(2.5f);
        r.finalTime = toSecFifths(Decimal::ofSingle(143.4f));
        r.finish.lengths = Decimal::ofSingle(0.75f);
        r.trackVariant = variant;
    }
    bool rate() {
        return s.run([&] { rateAbilityTime({s.console, card, settings, row, work}); });
    }
    std::string shownTime() const { return formatUsing("##.#", static_cast<double>(work.figures.abilityTime)); }
    bool marked() const { return work.figures.abilityInBrackets; }
    int choicesAsked() const {
        int n = 0;
        for (const Screen& f : s.display.frames())
            if (f.rowText(5).find("Do you want to use a different race") != std::string::npos &&
                endsWith(f.rowText(6), "Ability Time (y/n)?"))
                ++n;
        return n;
    }
};

TEST_F(AbilityDialogue, OtherRaceSprintWorkedExample) {
    s.answer("");  // an empty answer takes the other-race path
    s.answer("3").answer("46.1").answer("2").answer("1.25").answer("104.3").answer("1").answer("3");
    s.answer("22").answer("y");
    ASSERT_TRUE(rate());
    EXPECT_EQ(shownTime(), "70.3");
    EXPECT_TRUE(marked());
    EXPECT_EQ(work.ability.distanceCode, 3);
    EXPECT_EQ(work.ability.endLengths, Decimal());  // the horse won
    EXPECT_TRUE(s.display.everShowed("              Ability Time for FLYER for that race = "));
    EXPECT_EQ(s.row(19), "");
    EXPECT_TRUE(s.keys.exhausted());
}

TEST_F(AbilityDialogue, OtherRaceQuestionLayoutForASprintTargetAndARoute) {
    s.answer("y").answer("9").answer("46.4").answer("3").answer("2").answer("111.3").answer("2").answer("1");
    s.answer("18");
    ASSERT_FALSE(rate());  // stops at the confirmation
    EXPECT_EQ(s.row(5), "              Time after 4 furlongs (in minsec.fifths)? 46.4");
    EXPECT_EQ(s.row(6), "");
    EXPECT_EQ(s.row(7), "              Position after 4 furlongs? 3");
    EXPECT_EQ(s.row(9), "              Lengths behind after 4 furlongs? 2");
    EXPECT_EQ(s.row(11), "              Time after 6 furlongs (in minsec.fifths)? 111.3");
    EXPECT_EQ(s.row(13), "              Position after 6 furlongs? 2");
    EXPECT_EQ(s.row(15), "              Lengths behind after 6 furlongs? 1");
    EXPECT_EQ(s.row(16), "");
    EXPECT_EQ(s.row(17), "              What was the Track Variant for the race in question? 18");
    EXPECT_EQ(s.row(18), "");
    EXPECT_EQ(s.row(19), "                  Is all of this information correct (y/n)?");
}

TEST_F(AbilityDialogue, OtherRaceLabelsByCase) {
    struct Case {
        TargetKind target;
        const char* code;
        const char* callTime;
        const char* endPosition;
    };
    const Case cases[] = {
        {TargetKind::sprint, "3", "Time after 4 furlongs (in minsec.fifths)? ", "Position at end of race? "},
        {TargetKind::route, "10", "Time after 6 furlongs (in minsec.fifths)? ", "Position at end of race? "},
        {TargetKind::route, "4", "Time after 4 furlongs (in minsec.fifths)? ", "Position at end of race ? "},
    };
    for (const Case& c : cases) {
        Session fresh;
        frame(fresh);
        HorseWork w;
        target(c.target);
        fresh.answer("y").answer(c.code).answer("1").answer("1").answer("1").answer("1").answer("1").answer("1");
        ASSERT_FALSE(fresh.run([&] { rateAbilityTime({fresh.console, card, settings, other, w}); }));
        EXPECT_TRUE(fresh.display.everShowed(std::string("              ") + c.callTime)) << c.code;
        EXPECT_TRUE(fresh.display.everShowed(std::string("              ") + c.endPosition)) << c.code;
    }
}

TEST_F(AbilityDialogue, RecentRouteWorkedExampleNeedsNoQuestions) {
    target(TargetKind::route);
    recentRace(10);
    s.answer("n");
    ASSERT_TRUE(rate());
    EXPECT_EQ(shownTime(), "38.0");
    EXPECT_FALSE(marked());
    EXPECT_EQ(s.keys.unboundedWaits(), 1);
}

TEST_F(AbilityDialogue, OtherRaceRouteTargetFromASprint) {
    target(TargetKind::route);
    s.answer("Y").answer("6").answer("46.3").answer("2").answer("4.5").answer("124.1").answer("3").answer("2");
    s.answer("19").answer("yes");
    ASSERT_TRUE(rate());
    EXPECT_EQ(shownTime(), "36.1");
    EXPECT_TRUE(marked());
}

TEST_F(AbilityDialogue, RecentPathRefusesShortAndLongRaces) {
    for (const std::int16_t code : std::initializer_list<std::int16_t>{1, 14}) {
        Session fresh;
        frame(fresh);
        HorseWork w;
        w.recent.distanceCode = code;
        fresh.answer("n").answer("n");
        EXPECT_FALSE(fresh.run([&] { rateAbilityTime({fresh.console, card, settings, other, w}); }));
        const char* message = code == 1 ? "              Don't use such a short race -- choose another..."
                                        : "              Don't use such a long race -- choose another...";
        EXPECT_TRUE(fresh.display.everShowed(8, message)) << code;
        EXPECT_EQ(fresh.keys.timedWaits().size(), 2u);
        EXPECT_EQ(fresh.keys.timedWaits()[0].lengthMs, 2000);
        EXPECT_FALSE(w.figures.abilityInBrackets);
    }
}

TEST_F(AbilityDialogue, RecentPathBySprintAndRouteTargets) {
    struct Case {
        TargetKind target;
        std::int16_t code;
        bool accepted;
        bool marks;
    };
    const Case cases[] = {
        {TargetKind::sprint, 11, true, true},  // first call to second call of a route
        {TargetKind::sprint, 4, true, false},  {TargetKind::route, 4, true, true},
        {TargetKind::route, 13, true, false},  {TargetKind::sprint, 13, false, false},
        {TargetKind::sprint, 0, false, false}, {TargetKind::route, 15, false, false},
    };
    for (const Case& c : cases) {
        Session fresh;
        frame(fresh);
        HorseWork w;
        target(c.target);
        w.recent = work.recent;
        recentRace(c.code);
        w.recent = work.recent;
        fresh.answer("n");
        const bool done = fresh.run([&] { rateAbilityTime({fresh.console, card, settings, other, w}); });
        EXPECT_EQ(done, c.accepted) << c.code;
        EXPECT_EQ(w.figures.abilityInBrackets, c.marks) << c.code;
        if (c.accepted) {
            EXPECT_EQ(w.ability.distanceCode, c.code);
            const bool routeForSprint = c.target == TargetKind::sprint && c.code > 6;
            EXPECT_EQ(w.ability.callTime, routeForSprint ? w.recent.firstCallTime : w.recent.secondCallTime);
            EXPECT_EQ(w.ability.endTime, routeForSprint ? w.recent.secondCallTime : w.recent.finalTime);
            EXPECT_EQ(w.ability.endLengths, routeForSprint ? w.recent.secondCall.lengths : w.recent.finish.lengths);
        } else {
            EXPECT_EQ(fresh.keys.timedWaits().size(), 1u) << c.code;  // the message stays 2 seconds
            EXPECT_EQ(fresh.keys.timedWaits()[0].lengthMs, 2000) << c.code;
        }
    }
}

TEST_F(AbilityDialogue, TooLongForASprintShowsBothLines) {
    recentRace(13);
    s.answer("n");
    ASSERT_FALSE(rate());
    EXPECT_TRUE(s.display.everShowed(8, "         A race that long isn't useful for computing an Ability Time to be"));
    EXPECT_TRUE(s.display.everShowed(9, "         used in a sprint race.  Please use another recent performance."));
    EXPECT_EQ(choicesAsked(), 2);
}

TEST_F(AbilityDialogue, BizarreVariantOnTheRecentPathAfterEveryN) {
    recentRace(4, 5);
    s.answer("n").answer("N").answer("n");
    ASSERT_FALSE(rate());
    EXPECT_EQ(choicesAsked(), 4);
    EXPECT_EQ(s.keys.timedWaits().size(), 3u);
    EXPECT_TRUE(
        s.display.everShowed(6, "         *** That was a bizarre track condition -- better use another race ***"));
}

TEST_F(AbilityDialogue, VariantLimits) {
    for (const std::int16_t variant : std::initializer_list<std::int16_t>{8, 9, 40, 41}) {
        Session fresh;
        frame(fresh);
        HorseWork w;
        recentRace(4, variant);
        w.recent = work.recent;
        fresh.answer("n");
        const bool accepted = fresh.run([&] { rateAbilityTime({fresh.console, card, settings, other, w}); });
        EXPECT_EQ(accepted, variant == 9 || variant == 40) << variant;
    }
}

TEST_F(AbilityDialogue, OtherRaceRefusedForItsVariantThenTheRecentRaceKeepsTheMarks) {
    recentRace(4, 20);
    s.answer("y").answer("9").answer("46.4").answer("3").answer("2").answer("111.3").answer("2").answer("1");
    s.answer("50");
    s.answer("n");
    ASSERT_TRUE(rate());
    EXPECT_TRUE(s.display.everShowed("*** That was a bizarre track condition -- better use another race ***"));
    EXPECT_EQ(work.ability.distanceCode, 4);  // the recent race's own code
    EXPECT_EQ(work.ability.endTime, work.recent.finalTime);
    EXPECT_TRUE(marked());
}

TEST_F(AbilityDialogue, NoAtTheConfirmationShowsTheMenuAgain) {
    s.answer("y").answer("1");                           // too short: the menu again
    s.answer("2").answer("46").answer("1").answer("3");  // 5 furlongs, led at 4
    s.answer("58.2").answer("1").answer("2").answer("20").answer("N");
    s.answer("3").answer("46.1").answer("2").answer("1.25").answer("104.3").answer("1").answer("3");
    s.answer("22").answer("");
    ASSERT_TRUE(rate());
    EXPECT_EQ(shownTime(), "70.3");
    EXPECT_TRUE(marked());
    int menus = 0;
    for (const Screen& f : s.display.frames())
        if (f.rowText(5).find("1>  4 1/2 furlongs") != std::string::npos && endsWith(f.rowText(14), "being computed?"))
            ++menus;
    EXPECT_EQ(menus, 3);
}

TEST_F(AbilityDialogue, OtherRaceOffTheMenuIsAskedAgain) {
    target(TargetKind::route);
    s.answer("y").answer("0");
    ASSERT_FALSE(rate());
    EXPECT_TRUE(s.display.everShowed("              That race length isn't on the menu -- choose another..."));
    EXPECT_EQ(s.row(14), "         Length of past race from which Ability Time is being computed?");
}

TEST_F(AbilityDialogue, DisplayPauseSettings) {
    recentRace(4);
    settings.displayPause = -1;
    s.answer("n");
    ASSERT_TRUE(rate());
    EXPECT_FALSE(s.display.everShowed("Ability Time for"));
    EXPECT_TRUE(s.keys.timedWaits().empty());
    EXPECT_GT(work.figures.abilityTime, 0);

    Session again;
    frame(again);
    HorseWork w;
    w.recent = work.recent;
    settings.displayPause = 0;
    again.answer("n");
    again.keys.type("k");  // ends the display; thrown away
    again.answer("next");
    std::string after;
    ASSERT_TRUE(again.run([&] {
        rateAbilityTime({again.console, card, settings, other, w});
        after = again.console.askText(AnswerKey{"q"}, "Q");
    }));
    EXPECT_EQ(after, "next");
}

// Two races on the card, each horse on another path, typed in full.
TEST(AbilityRace, EveryRowFieldOfAFullCard) {
    Session s;
    s.keys.type(" ");
    s.answer("belmont").answer("06/15/94");
    s.answer("3").answer("3");  // race 3, 5 1/2 furlongs: a sprint target
    // The sprint worked example on the other-race path, 14 days off.
    s.answer("lantern").answer("5").answer("45").answer("20").answer("18").answer("3").answer("1").answer("y");
    s.answer("06/01/94");
    s.answer("3").answer("46").answer("58.2").answer("105").answer("2").answer("1").answer("2").answer("1");
    s.answer("3").answer("2").answer("3").answer("2").answer("22").answer("y");
    s.answer("y").answer("3").answer("46.1").answer("2").answer("1.25").answer("104.3").answer("1").answer("3");
    s.answer("22").answer("y");
    s.answer("y");
    // A route's most recent race for the sprint target, 5 days off.
    s.answer("router").answer("6").answer("60").answer("18").answer("15").answer("0").answer("0").answer("y");
    s.answer("06/10/94");
    s.answer("11").answer("46.4").answer("111.3").answer("150");
    s.answer("3").answer("2").answer("2").answer("1").answer("1").answer("1").answer("1").answer("2").answer("18");
    s.answer("y");
    s.answer("n");  // the most recent race
    s.answer("n");  // no more horses
    s.answer("n").answer("n").answer("y");
    s.answer("8").answer("10");  // race 8, 1 1/16 miles: a route target
    // The route worked example from the most recent race, 40 days off.
    s.answer("miler").answer("4").answer("40").answer("10").answer("12").answer("1").answer("1").answer("");
    s.answer("05/06/94").answer("n");  // C
    s.answer("10").answer("46").answer("111.2").answer("143.4");
    s.answer("2").answer("1").answer("3").answer("2.5").answer("2").answer("1").answer("2").answer("0.75");
    s.answer("15").answer("y");
    s.answer("n");
    s.answer("y");
    // The route-from-sprint worked example on the other-race path.
    s.answer("sprinter").answer("2").answer("").answer("06/08/94");
    s.answer("6").answer("46.3").answer("58").answer("124.1");
    s.answer("2").answer("4.5").answer("2").answer("3").answer("2").answer("2").answer("3").answer("2");
    s.answer("19").answer("y");
    s.answer("y").answer("6").answer("46.3").answer("2").answer("4.5").answer("124.1").answer("3").answer("2");
    s.answer("19").answer("");
    s.answer("n").answer("n").answer("n").answer("n");

    std::vector<HorseRow> rows;
    std::optional<RunEnd> end;
    s.run([&] {
        end = runProgram(s.console, [&](const HorseContext& horse) {
            rateHorse(horse);
            HorseTable one;
            one.horseCount = 1;
            one.row(1).name = horse.row.name;
            storeHorseRow(one, horse.work);
            rows.push_back(one.row(1));
        });
    });
    EXPECT_EQ(end, RunEnd::farewell);
    EXPECT_TRUE(s.keys.exhausted());
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        const char* name;
        int esi, fsi, pcr;
        float avgClass;
        bool ratingInBrackets;
        const char* rec;
        const char* rl;
        const char* str;
        bool abilityInBrackets;
        const char* abilityTime;
        const char* comments;
    };
    const Expected expected[] = {
        // Close all the way, third by 2: no comments, no questions; the sprint worked example.
        {"LANTERN", 62, 68, 125, 0.4f, false, "n", "+", "n", true, "70.3", ""},
        // 42/54, 45/54, 60/33. Won by 2 after leading by 1 at the stretch. A route race for a
        // sprint target: 46.4 is 46.8 s, 2 lengths make 47.2; 111.3 is 71.3, 71.6 s;
        // S = 24.8, G = 2 - 1 = 1, b = 1: A = 24.6, R = 71.8, shown 71.4.
        {"ROUTER", 78, 83, 182, 0.0f, false, "+", "+", "n", true, "71.4", "w,"},
        // Advisory (4 races), 40 days off, the route worked example from the recent race.
        {"MILER", 83, 78, 182, 0.0f, true, "-", "x", "x", true, "38.0", ""},
        // Too few races, 7 days off, 4.5 behind early: RL n; the route-from-sprint example.
        {"SPRINTER", 0, 0, 0, 0.0f, true, "+", "n", "n", true, "36.1", ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HorseRow& r = rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.name, e.name);
        EXPECT_EQ(r.figures.esi, e.esi);
        EXPECT_EQ(r.figures.fsi, e.fsi);
        EXPECT_EQ(r.figures.pcr, e.pcr);
        EXPECT_EQ(r.figures.avgClass, e.avgClass);
        EXPECT_EQ(r.figures.ratingInBrackets, e.ratingInBrackets);
        EXPECT_EQ(markText(r.figures.rec), e.rec);
        EXPECT_EQ(markText(r.figures.rl), e.rl);
        EXPECT_EQ(markText(r.figures.str), e.str);
        EXPECT_EQ(r.figures.abilityInBrackets, e.abilityInBrackets);
        EXPECT_EQ(formatUsing("##.#", static_cast<double>(r.figures.abilityTime)), e.abilityTime);
        EXPECT_EQ(r.figures.comments, e.comments);
    }
}

}  // namespace
}  // namespace zeltran
