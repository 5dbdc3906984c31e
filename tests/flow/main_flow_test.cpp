#include <gtest/gtest.h>

#include "numbers/faults.hpp"
#include "race/horse_context.hpp"
#include "race/horse_work.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::Session;

// A horse whose rating asks nothing; counts the horses rated.
struct CountingRater {
    int* count;
    void operator()(const HorseContext& horse) const {
        ++*count;
        horse.row.name = "HORSE " + std::to_string(*count);
        horse.work.figures.esi = static_cast<std::int16_t>(*count);
    }
};

void startCard(Session& s) {
    s.keys.type(" ");  // the title screen's key
    s.answer("saratoga").answer("12/25/94");
}

void raceHeader(Session& s, const std::string& number = "5", const std::string& code = "4") {
    s.answer(number).answer(code);
}

// The two output offers declined, then the another-race question.
void closing(Session& s, const std::string& anotherRace) { s.answer("n").answer("n").answer(anotherRace); }

TEST(MainFlow, AnotherHorseTakesOnlyAOneLetterYes) {
    struct Case {
        const char* answer;
        int horses;
    };
    for (const Case c : {Case{"Y", 2}, Case{"y", 2}, Case{"yes", 1}, Case{"N", 1}, Case{"", 1}}) {
        Session s;
        int count = 0;
        startCard(s);
        raceHeader(s);
        s.answer(c.answer);
        if (c.horses == 2) s.answer("n");
        closing(s, "n");
        const auto end = [&] {
            try {
                return std::optional<RunEnd>(runProgram(s.console, CountingRater{&count}));
            } catch (const test::ScriptEnded&) {
                return std::optional<RunEnd>();
            }
        }();
        EXPECT_EQ(end, RunEnd::farewell) << c.answer;
        EXPECT_EQ(count, c.horses) << c.answer;
        EXPECT_TRUE(s.keys.exhausted()) << c.answer;
    }
}

TEST(MainFlow, TheAnotherHorseQuestionAtColumnTen) {
    Session s;
    int count = 0;
    startCard(s);
    raceHeader(s);
    EXPECT_FALSE(s.run([&] { runProgram(s.console, CountingRater{&count}); }));
    EXPECT_EQ(s.row(5), "         Do you want to rate another horse in this race (y/n)?");
}

TEST(MainFlow, AnotherRaceTakesOnlyAOneLetterYesAndKeepsTheCard) {
    struct Case {
        const char* answer;
        bool anotherRace;
    };
    for (const Case c : {Case{"y", true}, Case{"Y", true}, Case{"yes", false}, Case{"N", false}, Case{"", false}}) {
        Session s;
        int count = 0;
        startCard(s);
        raceHeader(s, "5", "4");
        s.answer("n");
        closing(s, c.answer);
        if (c.anotherRace) {
            raceHeader(s, "6", "7");  // only race number and length: no track or date again
            s.answer("n");
            closing(s, "n");
        }
        std::optional<RunEnd> end;
        ASSERT_TRUE(s.run([&] { end = runProgram(s.console, CountingRater{&count}); })) << c.answer;
        EXPECT_EQ(end, RunEnd::farewell);
        EXPECT_EQ(count, c.anotherRace ? 2 : 1) << c.answer;
        EXPECT_TRUE(s.keys.exhausted());
    }
}

TEST(MainFlow, FarewellAfterAClearedScreenAndASecond) {
    Session s;
    int count = 0;
    startCard(s);
    raceHeader(s);
    s.answer("n");
    closing(s, "n");
    std::optional<RunEnd> end;
    ASSERT_TRUE(s.run([&] { end = runProgram(s.console, CountingRater{&count}); }));
    EXPECT_EQ(end, RunEnd::farewell);
    const auto& frames = s.display.frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[frames.size() - 2].toText(), std::string(24, '\n'));
    EXPECT_EQ(s.keys.timedWaits().back().lengthMs, 1000);
    EXPECT_EQ(s.row(4), "         Thanks for using the ZELTRAN Thoroughbred Handicapper.");
    EXPECT_EQ(s.console.screen().viewTop(), 1);
    EXPECT_EQ(s.console.screen().viewBottom(), 25);
}

TEST(MainFlow, FifteenthHorseEndsTheRaceWithoutTheQuestion) {
    Session s;
    int count = 0;
    startCard(s);
    raceHeader(s);
    for (int i = 0; i < 14; ++i) s.answer("y");
    closing(s, "n");
    std::optional<RunEnd> end;
    HorseTable seen;
    ASSERT_TRUE(s.run([&] { end = runProgram(s.console, CountingRater{&count}); }));
    EXPECT_EQ(end, RunEnd::farewell);
    EXPECT_EQ(count, 15);
    EXPECT_TRUE(s.display.everShowed("A race holds at most 15 horses.  On to the results..."));
}

TEST(MainFlow, TheBannerFrameComesBackAfterMoreThanTenHorses) {
    const std::string frameTop = "\xC9" + std::string(78, '\xCD') + "\xBB";
    for (const int horses : {10, 11}) {
        Session s;
        int count = 0;
        startCard(s);
        raceHeader(s);
        for (int i = 1; i < horses; ++i) s.answer("y");
        s.answer("n");
        closing(s, "y");
        ASSERT_FALSE(s.run([&] { runProgram(s.console, CountingRater{&count}); }));
        // Waiting for the second race's number: the frame is there, the viewport inside it.
        EXPECT_EQ(s.console.screen().rowText(1), frameTop) << horses;
        EXPECT_EQ(s.console.screen().viewTop(), 5);
        EXPECT_EQ(s.console.screen().viewBottom(), 19);
        EXPECT_EQ(s.row(5), "                       Race number being handicapped?");
        // While the another-race question was asked the table had the whole
        // screen with 11 horses, and the frame stayed with 10.
        bool askedWithFrame = false;
        bool asked = false;
        for (const Screen& f : s.display.frames()) {
            for (int r = 1; r <= Screen::rows; ++r) {
                if (f.rowText(r).find("Do you want to handicap another race on this card (y/n)?") == std::string::npos)
                    continue;
                asked = true;
                askedWithFrame = f.rowText(1) == frameTop;
                EXPECT_EQ(r, horses > 10 ? 23 : 18);
            }
        }
        EXPECT_TRUE(asked);
        EXPECT_EQ(askedWithFrame, horses == 10);
    }
}

TEST(MainFlow, ArithmeticFaultEndsTheRunWithTheFailureMessage) {
    Session s;
    startCard(s);
    raceHeader(s);
    std::optional<RunEnd> end;
    ASSERT_TRUE(s.run(
        [&] { end = runProgram(s.console, [](const HorseContext&) { throw ArithmeticFault("Division by zero"); }); }));
    EXPECT_EQ(end, RunEnd::generalFailure);
    EXPECT_EQ(s.row(5), "         You must have screwed up.  You'll have to start over...");
    const auto& waits = s.keys.timedWaits();
    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(waits[waits.size() - 2].lengthMs, 2000);
    EXPECT_EQ(waits.back().lengthMs, 5000);
    // The message came after the 2-second pause: that frame was still empty.
    EXPECT_TRUE(s.keys.exhausted());
}

TEST(MainFlow, FaultInTheSecondRaceEndsTheRunToo) {
    Session s;
    startCard(s);
    raceHeader(s);
    s.answer("n");
    closing(s, "y");
    raceHeader(s, "6", "7");
    int calls = 0;
    std::optional<RunEnd> end;
    ASSERT_TRUE(s.run([&] {
        end = runProgram(s.console, [&](const HorseContext&) {
            if (++calls == 2) throw ArithmeticFault("Overflow");
        });
    }));
    EXPECT_EQ(end, RunEnd::generalFailure);
}

}  // namespace
}  // namespace zeltran
