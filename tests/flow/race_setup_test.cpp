#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/race_setup.hpp"
#include "flow/screens.hpp"
#include "numbers/conversions.hpp"
#include "race/horse_context.hpp"
#include "race/records.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::matchesGolden;
using test::Session;

// The dialogue runs inside the banner frame, as in the program.
class RaceSetup : public ::testing::Test {
protected:
    RaceSetup() {
        drawBannerFrame(s.console);
        framed = s.console.screen();
    }

    bool askTrackAndDate() {
        return s.run([&] { zeltran::askTrackAndDate(s.console, card); });
    }
    bool setUpRace() {
        return s.run([&] { zeltran::setUpRace(s.console, card); });
    }

    // The frame rows and the margins, as drawn.
    void expectFrameIntact() const {
        for (const int row : {1, 2, 3, 4, 20, 21, 22, 23, 24, 25}) {
            EXPECT_EQ(s.console.screen().rowText(row), framed.rowText(row)) << "row " << row;
        }
    }

    Session s;
    Screen framed;
    RaceCard card;
};

TEST(RaceSetupAnswers, TrackIsStoredInUpperCase) {
    struct Case {
        const char* typed;
        const char* track;
    };
    for (const Case c : {Case{"saratoga", "SARATOGA"}, Case{"  Belmont Park 2 ", "BELMONT PARK 2"}, Case{"", ""}}) {
        RaceCard fresh;
        Session one;
        one.answer(c.typed).answer("12/25/94");
        ASSERT_TRUE(one.run([&] { zeltran::askTrackAndDate(one.console, fresh); })) << c.typed;
        EXPECT_EQ(fresh.track, c.track);
    }
}

TEST_F(RaceSetup, TrackAndDateAtColumnTwentyWithABlankLineBetween) {
    s.answer("saratoga").answer("12/25/94");
    ASSERT_TRUE(askTrackAndDate());
    EXPECT_EQ(card.dateText, "12/25/94");
    EXPECT_EQ(card.raceDay, dayNumber("12/25/1994"));
    EXPECT_EQ(s.row(5), std::string(19, ' ') + "Track where race is being run? saratoga");
    EXPECT_EQ(s.row(6), "");
    EXPECT_EQ(s.row(7), std::string(19, ' ') + "Date of race being handicapped (mm/dd/yy)? 12/25/94");
    // A blank line after the date.
    EXPECT_EQ(s.console.screen().cursorRow(), 9);
    EXPECT_EQ(s.console.screen().cursorCol(), 1);
    EXPECT_TRUE(s.keys.timedWaits().empty());
}

TEST_F(RaceSetup, TwoDigitYearsAreNineteenHundreds) {
    s.answer("aqueduct").answer("1/5/05");
    ASSERT_TRUE(askTrackAndDate());
    EXPECT_EQ(card.dateText, "1/5/05");
    EXPECT_EQ(card.raceDay, dayNumber("01/05/1905"));
}

TEST_F(RaceSetup, InvalidDatesAreAskedAgainBelowTheMessage) {
    s.answer("saratoga").answer("2/30/94").answer("").answer("12/25/94");
    ASSERT_TRUE(askTrackAndDate());
    EXPECT_EQ(card.dateText, "12/25/94");
    EXPECT_EQ(card.raceDay, dayNumber("12/25/94"));
    EXPECT_TRUE(matchesGolden(s.console.screen(), "track_and_date_retries"));
    expectFrameIntact();

    const auto& waits = s.keys.timedWaits();
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].lengthMs, 2000);
    EXPECT_EQ(waits[1].lengthMs, 2000);
    // During the first pause the message was up and the question not yet.
    bool seen = false;
    for (const Screen& frame : s.display.frames()) {
        if (frame.rowText(9).find("You MUST") == std::string::npos) continue;
        seen = true;
        EXPECT_EQ(frame.rowText(9).substr(0, 19 + 56),
                  std::string(19, ' ') + "You MUST enter a date in the proper format (mm/dd/yy)...");
        EXPECT_EQ(frame.rowText(11), std::string(80, ' '));
        break;
    }
    EXPECT_TRUE(seen);
}

TEST_F(RaceSetup, EarlierDateAttemptsScrollUpInsideTheFrame) {
    s.answer("saratoga");
    for (const char* bad : {"2/30/94", "13/01/94", "abc", "12/25/1752", "0/1/94"}) s.answer(bad);
    s.answer("12/25/94");
    ASSERT_TRUE(askTrackAndDate());
    EXPECT_EQ(card.raceDay, dayNumber("12/25/94"));
    EXPECT_EQ(s.keys.timedWaits().size(), 5u);
    expectFrameIntact();
    EXPECT_EQ(s.rowOf("Track where"), 0);  // scrolled away
    EXPECT_EQ(s.row(5), std::string(19, ' ') + "Date of race being handicapped (mm/dd/yy)? abc");
    EXPECT_EQ(s.row(13), std::string(19, ' ') + "Date of race being handicapped (mm/dd/yy)? 0/1/94");
    EXPECT_EQ(s.row(15), std::string(19, ' ') + "You MUST enter a date in the proper format (mm/dd/yy)...");
    EXPECT_EQ(s.row(17), std::string(19, ' ') + "Date of race being handicapped (mm/dd/yy)? 12/25/94");
    EXPECT_EQ(s.row(18), "");
    EXPECT_EQ(s.row(19), "");
}

TEST_F(RaceSetup, KeysTypedAheadOfTheDateRefusalAreDropped) {
    // A held Enter: the first answers the track, the second the date, and
    // the rest were typed before the refusal appeared.
    const std::string heldEnter(3000, '\n');
    struct Case {
        const char* name;
        bool keyDuringRefusal;  // kept, and ends it, as in any pause
    };
    for (const Case c : {Case{"typed ahead only", false}, Case{"and a key during the refusal", true}}) {
        SCOPED_TRACE(c.name);
        Session one;
        RaceCard fresh;
        one.keys.type(heldEnter);
        if (c.keyDuringRefusal) one.pressDuringPause('1');
        one.answer(c.keyDuringRefusal ? "2/25/94" : "12/25/94");
        const std::int64_t start = one.clock.nowMs();
        ASSERT_TRUE(one.run([&] { zeltran::askTrackAndDate(one.console, fresh); }));
        EXPECT_EQ(fresh.track, "");
        EXPECT_EQ(fresh.dateText, "12/25/94");
        ASSERT_EQ(one.keys.timedWaits().size(), 1u);
        EXPECT_EQ(one.keys.timedWaits()[0].endedByKey, c.keyDuringRefusal);
        EXPECT_LE(one.clock.nowMs() - start, 2100);
        EXPECT_TRUE(one.keys.exhausted());
    }
}

TEST_F(RaceSetup, RaceNumberMenuAndLength) {
    card.track = "SARATOGA";
    s.console.printLine("left over from the date");
    s.answer("3").answer("7");
    ASSERT_TRUE(setUpRace());
    EXPECT_EQ(card.raceNumber, 3);
    EXPECT_EQ(card.distanceCode, 7);
    EXPECT_EQ(card.track, "SARATOGA");
    EXPECT_TRUE(matchesGolden(s.console.screen(), "race_setup"));
    for (std::size_t i = 0; i < distanceMenuLines.size(); ++i) {
        EXPECT_EQ(s.row(8 + static_cast<int>(i)), std::string(19, ' ') + std::string(distanceMenuLines[i]));
    }
    EXPECT_EQ(s.row(5), std::string(23, ' ') + "Race number being handicapped? 3");
    EXPECT_EQ(s.row(17), std::string(21, ' ') + "Length of the race being Handicapped? 7");
    expectFrameIntact();
}

TEST_F(RaceSetup, BadRaceNumberIsAskedAgainAtColumnOne) {
    s.answer("abc").answer("4").answer("2");
    ASSERT_TRUE(setUpRace());
    EXPECT_EQ(card.raceNumber, 4);
    EXPECT_EQ(card.distanceCode, 2);
    // The menu has scrolled the first lines up: look at the frame shown
    // when the question was asked again.
    bool seen = false;
    for (const Screen& frame : s.display.frames()) {
        if (frame.rowText(8).find("Race number") == std::string::npos) continue;
        seen = true;
        EXPECT_EQ(frame.rowText(5).substr(0, 58), std::string(23, ' ') + "Race number being handicapped? abc ");
        EXPECT_EQ(frame.rowText(6), std::string(80, ' '));
        EXPECT_EQ(frame.rowText(7).substr(0, 16), "Redo from start ");
        EXPECT_EQ(frame.rowText(8).substr(0, 31), "Race number being handicapped? ");
        break;
    }
    EXPECT_TRUE(seen);
    expectFrameIntact();
    EXPECT_EQ(s.row(18), std::string(21, ' ') + "Length of the race being Handicapped? 2");
    EXPECT_EQ(s.row(19), "");
}

TEST(RaceSetupAnswers, DistanceCodesMapThroughTheTable) {
    struct Case {
        const char* typed;
        std::int16_t code;
        float furlongs;
        const char* text;
    };
    for (const Case c : {
             Case{"7", 7, 8.0f, " (1 mile)"},
             Case{"8", 8, 8.18182f, " (1 mile 40 yds)"},
             Case{"1", 1, 4.5f, " (4-1/2 furlongs)"},
             Case{"14", 14, 12.0f, " (1-1/2 miles)"},
             // Outside the table: kept as typed, length unknown.
             Case{"15", 15, 0, ""},
             Case{"0", 0, 0, ""},
             Case{"-3", -3, 0, ""},
         }) {
        Session one;
        RaceCard used;
        used.furlongs = 6;  // the previous race's, until the race start resets it
        used.distanceText = " (6 furlongs)";
        HorseTable table;
        resetRace(used, table);
        one.answer("5").answer(c.typed);
        ASSERT_TRUE(one.run([&] { zeltran::setUpRace(one.console, used); })) << c.typed;
        EXPECT_EQ(used.distanceCode, c.code) << c.typed;
        EXPECT_EQ(used.furlongs, c.furlongs) << c.typed;
        EXPECT_EQ(used.distanceText, c.text) << c.typed;
    }
}

TEST(RaceSetupAnswers, ASecondRaceAsksOnlyNumberAndLength) {
    std::vector<RaceCard> cards;
    const auto rate = [&](const HorseContext& horse) { cards.push_back(horse.card); };
    Session run;
    run.keys.type(" ");  // the title screen's key
    run.answer("saratoga").answer("12/25/94");
    run.answer("3").answer("7");
    run.answer("n");                          // another horse
    run.answer("n").answer("n").answer("y");  // hard copy, file, another race
    run.answer("4").answer("15");
    run.answer("n");
    run.answer("n").answer("n").answer("n");
    std::optional<RunEnd> end;
    ASSERT_TRUE(run.run([&] { end = runProgram(run.console, rate); }));
    EXPECT_EQ(end, RunEnd::farewell);
    EXPECT_TRUE(run.keys.exhausted());

    ASSERT_EQ(cards.size(), 2u);
    for (const RaceCard& c : cards) {
        EXPECT_EQ(c.track, "SARATOGA");
        EXPECT_EQ(c.dateText, "12/25/94");
        EXPECT_EQ(c.raceDay, dayNumber("12/25/94"));
    }
    EXPECT_EQ(cards[0].raceNumber, 3);
    EXPECT_EQ(cards[0].furlongs, 8.0f);
    EXPECT_EQ(cards[0].distanceText, " (1 mile)");
    EXPECT_EQ(cards[1].raceNumber, 4);
    EXPECT_EQ(cards[1].distanceCode, 15);
    EXPECT_EQ(cards[1].furlongs, 0.0f);
    EXPECT_EQ(cards[1].distanceText, "");
    EXPECT_TRUE(matchesGolden(run.console.screen(), "farewell"));
}

}  // namespace
}  // namespace zeltran
