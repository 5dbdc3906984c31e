#include <gtest/gtest.h>

#include "flow/main_flow.hpp"
#include "numbers/conversions.hpp"
#include "race/horse_work.hpp"
#include "race/settings.hpp"
#include "rating/rating_steps.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::Session;

// A session inside the banner frame's viewport, with a race on the card.
struct Dialogue : ::testing::Test {
    Session s;
    RaceCard card;
    Settings settings;
    HorseRow row;
    HorseWork work;

    void SetUp() override {
        s.console.setViewport(5, 19);
        s.console.clearViewport();
        card.track = "SARATOGA";
        card.dateText = "03/01/94";
        card.raceDay = dayNumber(card.dateText);
        card.distanceCode = 3;
        card.furlongs = 5.5f;
    }

    bool ratePcr() {
        return s.run([&] { ratePerformanceClass({s.console, card, settings, row, work}); });
    }
    bool rateLayoff() {
        return s.run([&] { rateLayoffAndWorkouts(s.console, card, row.name, work); });
    }
    // The six totals of the worked example: ESI 62, FSI 68, AvgClass +0.4, PCR 125.
    void typeTotals(const char* races = "5") {
        s.answer(races).answer("45").answer("20").answer("18").answer("3").answer("1");
    }
    // Rows of the last frame the display showed, trailing blanks cut.
    std::string shown(int r) const {
        std::string text = s.display.frames().back().rowText(r);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

TEST_F(Dialogue, PcrWorkedExampleShownForTheConfiguredPause) {
    s.answer("secretariat");
    typeTotals();
    s.answer("y");
    ASSERT_TRUE(ratePcr());
    EXPECT_EQ(row.name, "SECRETARIAT");
    EXPECT_EQ(work.figures.esi, 62);
    EXPECT_EQ(work.figures.fsi, 68);
    EXPECT_EQ(work.figures.avgClass, 0.4f);
    EXPECT_EQ(work.figures.pcr, 125);
    EXPECT_TRUE(work.figures.ratingsWorkedOut);
    EXPECT_FALSE(work.figures.ratingInBrackets);
    // The display as it stood during the 3-second pause.
    EXPECT_EQ(shown(5), "         The Early Speed Index (ESI) for SECRETARIAT is:          62");
    EXPECT_EQ(shown(7), "         The Finishing Strength Index (FSI) for SECRETARIAT is:   68");
    EXPECT_EQ(shown(9), "         The Average Class (AvgClass) for SECRETARIAT is:       +0.4");
    EXPECT_EQ(shown(11), "         The Performance Class Rating (PCR) for SECRETARIAT is:  125");
    const auto& waits = s.keys.timedWaits();
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].lengthMs, 1000);
    EXPECT_EQ(waits[1].lengthMs, 3000);
    EXPECT_EQ(s.row(5), "");  // returns with the viewport cleared
}

TEST_F(Dialogue, PcrQuestionsAndSummaryLayout) {
    s.answer("Secretariat");
    typeTotals();
    ASSERT_FALSE(ratePcr());  // stops at the confirmation
    EXPECT_EQ(s.row(5), "                   Number of races =         5");
    EXPECT_EQ(s.row(6), "                   Total number of horses =  45");
    EXPECT_EQ(s.row(7), "                   Second Call horses =      20");
    EXPECT_EQ(s.row(8), "                   Finish horses =           18");
    EXPECT_EQ(s.row(9), "                   Higher Class points =     3");
    EXPECT_EQ(s.row(10), "                   Lower Class points =      1");
    EXPECT_EQ(s.row(11), "");
    EXPECT_EQ(s.row(12), "");
    EXPECT_EQ(s.row(13), "                   Is all of this information correct (y/n)?");
    bool sawTotals = false;
    for (const Screen& f : s.display.frames()) {
        if (f.rowText(15).find("finish positions") == std::string::npos) continue;
        sawTotals = true;
        EXPECT_EQ(f.rowText(5).substr(0, 68), "         The first step is to calculate the Performance Class Rating");
        EXPECT_EQ(f.rowText(6).substr(0, 63), "         for SECRETARIAT using data from his past performances.");
        EXPECT_EQ(f.rowText(8).substr(0, 67), "         How many races from his past performances are you using? 5");
        EXPECT_EQ(f.rowText(10).substr(0, 76),
                  "         How many total horses were there in the fields of those races? 45  ");
        EXPECT_EQ(f.rowText(12).substr(0, 61), "         What was the total of all the 2nd call positions for");
        EXPECT_EQ(f.rowText(13).substr(0, 39), "         SECRETARIAT in those races? 20");
        EXPECT_EQ(f.rowText(15).substr(0, 59), "         What was the total of all the finish positions for");
        EXPECT_EQ(f.rowText(16).substr(0, 38), "         SECRETARIAT in those races?  ");
    }
    EXPECT_TRUE(sawTotals);
    EXPECT_TRUE(s.display.everShowed(5, "         How many Higher Class points did SECRETARIAT have"));
    EXPECT_TRUE(s.display.everShowed(6, "         in those races? 3"));
    EXPECT_TRUE(s.display.everShowed(8, "         How many Lower Class points did SECRETARIAT have"));
}

TEST_F(Dialogue, PcrTooFewRacesGoesStraightOnWithMarks) {
    s.answer("slowpoke").answer("2");
    ASSERT_TRUE(ratePcr());
    EXPECT_TRUE(work.figures.ratingInBrackets);
    EXPECT_EQ(work.figures.esi, 0);
    EXPECT_EQ(work.figures.fsi, 0);
    EXPECT_EQ(work.figures.avgClass, 0);
    EXPECT_EQ(work.figures.pcr, 0);
    EXPECT_FALSE(work.figures.ratingsWorkedOut);
    ASSERT_EQ(s.keys.timedWaits().size(), 1u);
    EXPECT_EQ(s.keys.timedWaits()[0].lengthMs, 2000);
    EXPECT_EQ(shown(9), "");
    EXPECT_EQ(shown(10), "         That's too few to calculate a meaningful PCR...");
    EXPECT_TRUE(s.keys.exhausted());
}

TEST_F(Dialogue, PcrZeroOrNegativeRacesAreTooFew) {
    for (const char* races : {"0", "-4"}) {
        Session fresh;
        HorseRow r;
        HorseWork w;
        fresh.answer("x").answer(races);
        ASSERT_TRUE(fresh.run([&] { ratePerformanceClass({fresh.console, card, settings, r, w}); }));
        EXPECT_TRUE(w.figures.ratingInBrackets) << races;
    }
}

TEST_F(Dialogue, PcrAdvisoryMarksStayWhenTheDataAreTypedAgain) {
    s.answer("careful");
    typeTotals("3");
    s.answer("n");
    typeTotals("6");
    s.answer("");
    settings.displayPause = -1;
    ASSERT_TRUE(ratePcr());
    EXPECT_TRUE(s.display.everShowed("This PCR will be only 'advisory' due to limited data..."));
    EXPECT_EQ(work.performance.racesUsed, 6);
    EXPECT_TRUE(work.figures.ratingInBrackets);
    EXPECT_EQ(work.figures.avgClass, 2.0f / 6.0f);
    EXPECT_TRUE(s.keys.exhausted());
}

TEST_F(Dialogue, PcrDisplayPauseSettings) {
    // -1: nothing shown, no pause at all.
    settings.displayPause = -1;
    s.answer("a");
    typeTotals();
    s.answer("y");
    ASSERT_TRUE(ratePcr());
    EXPECT_TRUE(s.keys.timedWaits().empty());
    EXPECT_FALSE(s.display.everShowed("Early Speed Index"));
}

TEST_F(Dialogue, PcrDisplayUntilAKeyThenFlushed) {
    settings.displayPause = 0;
    s.answer("a");
    typeTotals();
    s.answer("y");
    s.keys.type("zz");  // the key that ends the display, and one more
    s.answer("next");
    std::string after;
    ASSERT_TRUE(s.run([&] {
        ratePerformanceClass({s.console, card, settings, row, work});
        after = s.console.askText(AnswerKey{"q"}, "Q");
    }));
    EXPECT_EQ(after, "next");
    EXPECT_TRUE(s.display.everShowed("The Performance Class Rating (PCR) for A is:  125"));
}

TEST_F(Dialogue, PcrTimedDisplayCutShortByAKeyThatStartsTheNextAnswer) {
    s.answer("a");
    typeTotals();
    s.answer("y");
    s.keys.letPauseRun();  // the second before the lines
    s.pressDuringPause('0');
    s.answer("2/15/94");
    std::string after;
    ASSERT_TRUE(s.run([&] {
        ratePerformanceClass({s.console, card, settings, row, work});
        after = s.console.askText(AnswerKey{"q"}, "Q");
    }));
    EXPECT_EQ(after, "02/15/94");
    ASSERT_EQ(s.keys.timedWaits().size(), 2u);
    EXPECT_TRUE(s.keys.timedWaits()[1].endedByKey);
}

TEST_F(Dialogue, LayoffShownAndPausedThenRec) {
    row.name = "SECRETARIAT";
    s.answer("02/15/94");
    ASSERT_TRUE(rateLayoff());
    EXPECT_EQ(work.layoffDays, 14);
    EXPECT_EQ(work.figures.rec, Rec::neutral);
    EXPECT_EQ(work.figures.rl, ShapeMark::unrated);
    EXPECT_FALSE(work.figures.abilityInBrackets);
    EXPECT_EQ(s.row(5), "         Date of SECRETARIAT's last race (mm/dd/yy)? 02/15/94");
    EXPECT_EQ(s.row(6), "");
    EXPECT_EQ(s.row(7), "         Layoff = 14 days");
    ASSERT_EQ(s.keys.timedWaits().size(), 1u);
    EXPECT_EQ(s.keys.timedWaits()[0].lengthMs, 2000);
}

TEST_F(Dialogue, LayoffBadDateThenGoodOneOnOneScreen) {
    row.name = "X";
    s.answer("13/01/94").answer("2/28/94");
    ASSERT_TRUE(rateLayoff());
    EXPECT_EQ(s.row(5), "         Date of X's last race (mm/dd/yy)? 13/01/94");
    EXPECT_EQ(s.row(6), "");
    EXPECT_EQ(s.row(7), "         You MUST enter a date in the proper format (mm/dd/yy)...");
    EXPECT_EQ(s.row(8), "");
    EXPECT_EQ(s.row(9), "         Date of X's last race (mm/dd/yy)? 2/28/94");
    EXPECT_EQ(s.row(11), "         Layoff = 1 days");
    EXPECT_EQ(work.figures.rec, Rec::plus);
    EXPECT_EQ(s.keys.timedWaits()[0].lengthMs, 2000);
}

TEST_F(Dialogue, LayoffOnTheRaceDayIsAskedAgainOnAClearedViewport) {
    row.name = "X";
    s.answer("03/01/94").answer("02/01/94").answer("y");
    ASSERT_TRUE(rateLayoff());
    EXPECT_TRUE(s.display.everShowed(7, "         Layoff = 0 days"));
    EXPECT_TRUE(s.display.everShowed(9, "         You must have entered an incorrect date...Try again..."));
    EXPECT_EQ(s.keys.timedWaits()[0].lengthMs, 3000);
    EXPECT_EQ(s.row(5), "         Date of X's last race (mm/dd/yy)? 02/01/94");
    EXPECT_EQ(work.layoffDays, 28);
}

TEST_F(Dialogue, LayoffOfACenturyIsATypoAskedAgain) {
    card.dateText = "03/01/2024";
    card.raceDay = dayNumber(card.dateText);
    row.name = "X";
    s.answer("02/15/24").answer("02/15/2024");
    s.answer("y");  // question A
    ASSERT_TRUE(rateLayoff());
    EXPECT_FALSE(s.display.everShowed("Layoff = -"));
    EXPECT_TRUE(s.display.everShowed(7, "         You must have entered an incorrect date...Try again..."));
    EXPECT_EQ(s.keys.timedWaits()[0].lengthMs, 3000);
    EXPECT_EQ(work.layoffDays, 15);
    EXPECT_EQ(work.figures.rec, Rec::neutral);
}

TEST_F(Dialogue, WorkoutQuestionsByBand) {
    struct Case {
        const char* lastRace;
        std::vector<std::string> answers;
        const char* rec;
        bool asksB;
        bool asksC;
    };
    const Case cases[] = {
        {"02/22/94", {}, "+", false, false},           // 7 days
        {"02/21/94", {}, "n", false, false},           // 8
        {"02/08/94", {}, "n", false, false},           // 21
        {"02/07/94", {"y"}, "n", false, false},        // 22, A yes
        {"02/01/94", {"yes", "Y"}, "n", true, false},  // 28, A "yes" is a no
        {"02/01/94", {"n", "n"}, "-", true, false},    // 28
        {"01/31/94", {"y"}, "L", false, true},         // 29
        {"01/31/94", {""}, "-", false, true},          // 29
    };
    for (const Case& c : cases) {
        Session fresh;
        HorseWork w;
        fresh.answer(c.lastRace);
        for (const std::string& a : c.answers) fresh.answer(a);
        ASSERT_TRUE(fresh.run([&] { rateLayoffAndWorkouts(fresh.console, card, "X", w); })) << c.lastRace;
        EXPECT_TRUE(fresh.keys.exhausted()) << c.lastRace;
        EXPECT_EQ(markText(w.figures.rec), c.rec) << c.lastRace;
        EXPECT_EQ(fresh.display.everShowed("past 21 days, followed by at least one of 3 furlongs (y/n)? "), c.asksB)
            << c.lastRace;
        EXPECT_EQ(fresh.display.everShowed("within the past 10 days (y/n)? "), c.asksC) << c.lastRace;
        const bool longLayoff = w.layoffDays > 28;
        EXPECT_EQ(markText(w.figures.rl), longLayoff ? "x" : "");
        EXPECT_EQ(markText(w.figures.str), longLayoff ? "x" : "");
        EXPECT_EQ(w.figures.abilityInBrackets, longLayoff);
    }
}

TEST_F(Dialogue, WorkoutQuestionLayout) {
    s.answer("02/05/94").answer("n").answer("n");  // 24 days
    ASSERT_TRUE(rateLayoff());
    EXPECT_EQ(s.row(7), "         Layoff = 24 days");
    EXPECT_EQ(s.row(8), "");
    EXPECT_EQ(s.row(9), "         Has this horse had a 4 furlong or longer workout within the");
    EXPECT_EQ(s.row(10), "         past 10 days (y/n)? n");
    EXPECT_EQ(s.row(11), "");
    EXPECT_EQ(s.row(12), "         Has this horse had a 4 furlong or longer workout within the");
    EXPECT_EQ(s.row(13), "         past 21 days, followed by at least one of 3 furlongs (y/n)? n");
}

TEST_F(Dialogue, RecentRaceEntryAndReentry) {
    row.name = "X";
    // First pass: led by 4 at the second call.
    s.answer("4").answer("46.1").answer("110.2").answer("111.3");
    s.answer("2").answer("1.5").answer("1").answer("4").answer("1").answer("2.5").answer("1").answer("3");
    s.answer("18").answer("n");
    // Second pass: third, 2 lengths behind at the second call.
    s.answer("15").answer("46.1").answer("70.2").answer("111.3");
    s.answer("2").answer("1.5").answer("3").answer("2").answer("1").answer("2.5").answer("1").answer("3");
    s.answer("22").answer("no");
    ASSERT_TRUE(s.run([&] { enterRecentRace(s.console, row.name, work); }));
    const RecentRace& r = work.recent;
    EXPECT_EQ(r.distanceCode, 15);
    EXPECT_EQ(r.furlongs, 6.0f);  // code 15 leaves the first pass's length
    EXPECT_EQ(r.secondCall.lead, Decimal());
    EXPECT_EQ(r.secondCall.lengths, Decimal::fromInt(2));
    EXPECT_EQ(r.secondCallTime, Decimal::parse("70.2"));
    EXPECT_EQ(r.finalTime, Decimal::parse("71.3"));
    EXPECT_EQ(r.stretch.lead, Decimal::parse("2.5"));
    EXPECT_EQ(r.stretch.lengths, Decimal());
    EXPECT_EQ(r.finish.lead, Decimal::fromInt(3));
    EXPECT_EQ(r.trackVariant, 22);
    // Seventeen lines in a viewport of fifteen: the first three scrolled away.
    EXPECT_EQ(s.row(5), "          Time at second call (minsec.fifths)? 70.2");
    EXPECT_EQ(s.row(6), "          Time at end of race (minsec.fifths)? 111.3");
    EXPECT_EQ(s.row(7), "");
    EXPECT_EQ(s.row(8), "          Position at first call        ? 2");
    EXPECT_EQ(s.row(9), "          Lengths behind at first call  ? 1.5");
    EXPECT_EQ(s.row(15), "          Lengths behind at finish      ? 3");
    EXPECT_EQ(s.row(16), "          What was the Track Variant for the race in question? 22");
    EXPECT_EQ(s.row(17), "");
    EXPECT_EQ(s.row(18), "          Is all of this information correct (y/n)? no");
    EXPECT_TRUE(s.display.everShowed(5, "          Now enter some data from that past performance..."));
    EXPECT_TRUE(s.display.everShowed(7, "          Time at first call  (minsec.fifths)? "));
}

TEST_F(Dialogue, RecentRaceLengthQuestionAndItsReask) {
    row.name = "X";
    s.answer("abc");
    ASSERT_FALSE(s.run([&] { enterRecentRace(s.console, row.name, work); }));
    EXPECT_EQ(s.row(5), "                   1>  4 1/2 furlongs        8>  1 mile 40 yds.");
    EXPECT_EQ(s.row(11), "                   7>  1 mile               14>  1 1/2 miles");
    EXPECT_EQ(s.row(14), "         Length of X's most recent race? abc");
    EXPECT_EQ(s.row(16), "Redo from start");
    EXPECT_EQ(s.row(17), "'s most recent race?");
}

// Runs the race shape with a recent race set directly.
struct RaceShapeDialogue : Dialogue {
    void recent(std::int16_t code, std::array<int, 4> positions, std::array<const char*, 4> lengths,
                std::array<const char*, 4> leads) {
        RecentRace& r = work.recent;
        r.distanceCode = code;
        r.furlongs = distanceOf(code)->furlongs;
        r.firstCall.position = static_cast<std::int16_t>(positions[0]);
        r.secondCall.position = static_cast<std::int16_t>(positions[1]);
        r.stretch.position = static_cast<std::int16_t>(positions[2]);
        r.finish.position = static_cast<std::int16_t>(positions[3]);
        r.firstCall.lengths = Decimal::parse(lengths[0]);
        r.secondCall.lengths = Decimal::parse(lengths[1]);
        r.stretch.lengths = Decimal::parse(lengths[2]);
        r.finish.lengths = Decimal::parse(lengths[3]);
        r.firstCall.lead = Decimal::parse(leads[0]);
        r.secondCall.lead = Decimal::parse(leads[1]);
        r.stretch.lead = Decimal::parse(leads[2]);
        r.finish.lead = Decimal::parse(leads[3]);
    }
    bool rate() {
        return s.run([&] { rateRaceShape(s.console, card, "CLOSER", work); });
    }
    bool asked(const char* text) const { return s.display.everShowed(text); }
};

constexpr const char* questionE = "comment line) (y/n)? ";
constexpr const char* questionD = " dropping in class (y/n)? ";
constexpr const char* questionF = "Was that last race more than 28 days after its previous race (y/n)? ";

TEST_F(RaceShapeDialogue, CloserInASprintAsksOnlyE) {
    card.distanceCode = 4;
    card.furlongs = 6.0f;
    recent(4, {9, 8, 4, 1}, {"12", "10", "4", "0"}, {"0", "0", "0", "1"});
    s.answer("n");
    ASSERT_TRUE(rate());
    EXPECT_EQ(work.figures.comments, "ig,sg,w,");
    EXPECT_EQ(work.figures.rl, ShapeMark::neutral);
    EXPECT_EQ(work.figures.str, ShapeMark::neutral);
    EXPECT_TRUE(asked(questionE));
    EXPECT_FALSE(asked(questionD));
    EXPECT_FALSE(asked(questionF));
    EXPECT_TRUE(s.display.everShowed(5, "         In that race, did CLOSER run 'evenly' (indicated in the "));
    EXPECT_TRUE(s.display.everShowed(6, "         comment line) (y/n)? "));
}

TEST_F(RaceShapeDialogue, WireToWireAsksNothing) {
    card.distanceCode = 7;
    card.furlongs = 8.0f;
    recent(7, {1, 1, 1, 1}, {"0", "0", "0", "0"}, {"1", "1.5", "2", "4"});
    ASSERT_TRUE(rate());
    EXPECT_EQ(work.figures.comments, "w,");
    EXPECT_EQ(work.figures.rl, ShapeMark::plus);
    EXPECT_EQ(work.figures.str, ShapeMark::plus);
    EXPECT_TRUE(s.keys.exhausted());
    EXPECT_EQ(s.keys.unboundedWaits(), 0);
}

TEST_F(RaceShapeDialogue, FaderAsksOnlyF) {
    recent(3, {2, 2, 3, 6}, {"1", "1.5", "2", "7"}, {"0", "0", "0", "0"});
    s.answer("n");
    ASSERT_TRUE(rate());
    EXPECT_EQ(work.figures.comments, "");
    EXPECT_EQ(work.figures.rl, ShapeMark::neutral);
    EXPECT_EQ(work.figures.str, ShapeMark::minus);
    EXPECT_FALSE(asked(questionE));
    EXPECT_FALSE(asked(questionD));
    EXPECT_TRUE(asked(questionF));
    EXPECT_EQ(s.row(5), "");
    EXPECT_EQ(s.row(6), std::string("         ") + questionF + "n");
}

TEST_F(RaceShapeDialogue, FarBackWithoutGainAsksEThenD) {
    recent(3, {6, 7, 7, 7}, {"6", "7", "8", "9"}, {"0", "0", "0", "0"});
    s.answer("n").answer("y");
    ASSERT_TRUE(rate());
    EXPECT_EQ(work.figures.rl, ShapeMark::minus);  // D yes, but every margin is over 3
    EXPECT_EQ(work.figures.str, ShapeMark::neutral);
    EXPECT_TRUE(asked(questionE));
    EXPECT_TRUE(s.display.everShowed(5, "         Is CLOSER dropping in class (y/n)? "));
    EXPECT_FALSE(asked(questionF));
}

// A race of three horses through the main flow, without the Ability Time.
TEST(RatingRace, EveryRowFieldButTheAbilityTime) {
    Session s;
    s.keys.type(" ");
    s.answer("saratoga").answer("03/01/94").answer("5").answer("4");
    // 1: the worked example, 14 days off, the closer of the race shape.
    s.answer("river lantern");
    s.answer("5").answer("45").answer("20").answer("18").answer("3").answer("1").answer("y");
    s.answer("02/15/94");
    s.answer("4").answer("110.1").answer("111.2").answer("112.3");
    s.answer("9").answer("12").answer("8").answer("10").answer("4").answer("4").answer("1").answer("1");
    s.answer("18").answer("y");
    s.answer("n");  // E
    s.answer("y");  // another horse
    // 2: too few races, 40 days off.
    s.answer("slowpoke").answer("2");
    s.answer("01/20/94").answer("y");  // C
    s.answer("3").answer("46").answer("58.2").answer("65.1");
    s.answer("3").answer("2").answer("3").answer("2").answer("3").answer("2").answer("3").answer("2");
    s.answer("20").answer("");
    s.answer("Y");
    // 3: advisory, 25 days off, wire to wire at a mile.
    s.answer("front runner");
    s.answer("4").answer("40").answer("10").answer("10").answer("0").answer("2").answer("");
    s.answer("02/04/94").answer("n").answer("y");  // A no, B yes
    s.answer("7").answer("46").answer("110").answer("136");
    s.answer("1").answer("1").answer("1").answer("1.5").answer("1").answer("2").answer("1").answer("4");
    s.answer("15").answer("y");
    s.answer("n");  // no more horses
    s.answer("n").answer("n").answer("n");

    HorseTable table;
    const RateHorse withoutAbility = [&](const HorseContext& horse) {
        auto& [c, raceCard, raceSettings, row, work] = horse;
        ratePerformanceClass(horse);
        rateLayoffAndWorkouts(c, raceCard, row.name, work);
        enterRecentRace(c, row.name, work);
        if (work.layoffDays <= 28) rateRaceShape(c, raceCard, row.name, work);
    };
    std::vector<HorseRow> rows;
    std::optional<RunEnd> end;
    ASSERT_TRUE(s.run([&] {
        end = runProgram(s.console, [&](const HorseContext& horse) {
            withoutAbility(horse);
            HorseRow copy = horse.row;
            copy.figures = horse.work.figures;
            rows.push_back(copy);
        });
    }));
    EXPECT_EQ(end, RunEnd::farewell);
    ASSERT_EQ(rows.size(), 3u);
    const auto& a = rows[0];
    EXPECT_EQ(a.name, "RIVER LANTERN");
    EXPECT_EQ(std::tie(a.figures.esi, a.figures.fsi, a.figures.pcr), std::make_tuple(62, 68, 125));
    EXPECT_EQ(a.figures.avgClass, 0.4f);
    EXPECT_FALSE(a.figures.ratingInBrackets);
    EXPECT_EQ(a.figures.rec, Rec::neutral);
    EXPECT_EQ(a.figures.rl, ShapeMark::neutral);
    EXPECT_EQ(a.figures.str, ShapeMark::neutral);
    EXPECT_EQ(a.figures.comments, "ig,sg,w,");
    EXPECT_FALSE(a.figures.abilityInBrackets);
    const auto& b = rows[1];
    EXPECT_EQ(b.name, "SLOWPOKE");
    EXPECT_EQ(std::tie(b.figures.esi, b.figures.fsi, b.figures.pcr), std::make_tuple(0, 0, 0));
    EXPECT_TRUE(b.figures.ratingInBrackets);
    EXPECT_EQ(b.figures.rec, Rec::fitAfterLayoff);
    EXPECT_EQ(b.figures.rl, ShapeMark::longLayoff);
    EXPECT_EQ(b.figures.str, ShapeMark::longLayoff);
    EXPECT_EQ(b.figures.comments, "");
    EXPECT_TRUE(b.figures.abilityInBrackets);
    const auto& c = rows[2];
    EXPECT_EQ(c.name, "FRONT RUNNER");
    // ESI (40 - 10) / 36 = 83.3, FSI the same, AvgClass -2 / 4, PCR 40 / (10 + 10 + 2) = 181.8.
    EXPECT_EQ(std::tie(c.figures.esi, c.figures.fsi, c.figures.pcr), std::make_tuple(83, 83, 182));
    EXPECT_EQ(c.figures.avgClass, -0.5f);
    EXPECT_TRUE(c.figures.ratingInBrackets);
    EXPECT_EQ(c.figures.rec, Rec::neutral);
    EXPECT_EQ(c.figures.rl, ShapeMark::plus);
    EXPECT_EQ(c.figures.str, ShapeMark::plus);
    EXPECT_EQ(c.figures.comments, "w,");
    EXPECT_TRUE(s.keys.exhausted());
}

}  // namespace
}  // namespace zeltran
