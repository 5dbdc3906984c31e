// A whole card handicapped on the built binary in an 80x25 tmux pane, the
// way a person does it: every question waited for on the screen, every
// answer typed, the timed pauses cut short with a key. Every figure of the
// saved results file is worked out by hand in the comments below.
//
// No settings file: the defaults apply (factors 100, results shown for 3
// seconds). Pauses that still run their length: the two 2-second pauses of
// the title screen (it discards the keys pressed during them) and the
// 1-second pause before the farewell. Every other pause is ended by a key
// press: the first key of the answer that follows it, or Backspace where
// no answer follows at once (the results table, the result displays),
// which does nothing at the start of an answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "numbers/conversions.hpp"
#include "pane_user.hpp"
#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

const std::string workoutA = "past 10 days (y/n)? ";
const std::string workoutB = "past 21 days, followed by at least one of 3 furlongs (y/n)? ";
const std::string workoutC = "within the past 10 days (y/n)? ";
const std::string evenly = "comment line) (y/n)? ";
const std::string weakened = "Was that last race more than 28 days after its previous race (y/n)? ";
const std::string differentRace = "Ability Time (y/n)? ";
const std::string correct = "Is all of this information correct (y/n)? ";

// The answers of the Performance Class Rating, in the order asked.
struct Totals {
    std::string races, horses, secondCall, finish, higher, lower;
};

// The most recent race as typed: length code, the three times, position
// and lengths at the four calls, Track Variant.
struct RecentAnswers {
    std::string code;
    std::string times[3];
    std::string calls[8];
    std::string variant;
};

// The other race for the Ability Time: the six answers of its case.
struct OtherAnswers {
    std::string code;
    std::string answers[6];
    std::string variant;
};

// Name, totals and the results shown for 3 seconds; ends with the
// next answer (the last race's date) waiting to cut that display.
void performanceClass(PaneUser& u, const std::string& name, const Totals& t, const std::string& pcrShown) {
    const std::string horse = upperCase(name);
    u.answer("Name of Horse? ", name);
    u.answer("How many races from his past performances are you using? ", t.races);
    if (t.races == "3" || t.races == "4") u.waitForScreen("This PCR will be only 'advisory' due to limited data...");
    u.answer("How many total horses were there in the fields of those races? ", t.horses);
    u.answerAfter("What was the total of all the 2nd call positions for", horse + " in those races? ", t.secondCall);
    u.answerAfter("What was the total of all the finish positions for", horse + " in those races? ", t.finish);
    u.answerAfter("How many Higher Class points did " + horse + " have", "in those races? ", t.higher);
    u.answerAfter("How many Lower Class points did " + horse + " have", "in those races? ", t.lower);
    u.answer(correct, "y");
    // A second on the cleared dialogue area, then the four results.
    u.cutPauseOnceGone("Number of races =");
    u.pauseShows("The Performance Class Rating (PCR) for " + horse + " is:  " + pcrShown);
}

void tooFewRaces(PaneUser& u, const std::string& name, const std::string& races) {
    u.answer("Name of Horse? ", name);
    u.answer("How many races from his past performances are you using? ", races);
    u.pauseShows("That's too few to calculate a meaningful PCR...");
}

void lastRace(PaneUser& u, const std::string& name, const std::string& date, const std::string& layoff) {
    u.answer("Date of " + upperCase(name) + "'s last race (mm/dd/yy)? ", date);
    u.pauseShows("Layoff = " + layoff + " days");
}

void recentRace(PaneUser& u, const std::string& name, const RecentAnswers& r) {
    static const char* const timePrompts[] = {
        "Time at first call  (minsec.fifths)? ",
        "Time at second call (minsec.fifths)? ",
        "Time at end of race (minsec.fifths)? ",
    };
    static const char* const callPrompts[] = {
        "Position at first call        ? ", "Lengths behind at first call  ? ", "Position at second call       ? ",
        "Lengths behind at second call ? ", "Position at stretch call      ? ", "Lengths behind at stretch call? ",
        "Position at finish            ? ", "Lengths behind at finish      ? ",
    };
    u.answer("Length of " + upperCase(name) + "'s most recent race? ", r.code);
    for (int i = 0; i < 3; ++i) u.answer(timePrompts[i], r.times[i]);
    for (int i = 0; i < 8; ++i) u.answer(callPrompts[i], r.calls[i]);
    u.answer("What was the Track Variant for the race in question? ", r.variant);
    u.answer(correct, "y");
}

// The other-race path from the "different race" answer on.
void otherRace(PaneUser& u, const std::vector<std::string>& prompts, const OtherAnswers& r) {
    u.answer(differentRace, "y");
    u.answer("Length of past race from which Ability Time is being computed? ", r.code);
    for (int i = 0; i < 6; ++i) u.answer(prompts[static_cast<std::size_t>(i)], r.answers[i]);
    u.answer("What was the Track Variant for the race in question? ", r.variant);
    u.answer(correct, "y");
}

// The Ability Time line: a second before the value, then 3 seconds.
void abilityShown(PaneUser& u, const std::string& name, const std::string& time) {
    const std::string line = "Ability Time for " + upperCase(name) + " for that race = ";
    u.cutPause(line);
    u.pauseShows(line + time);
}

// The results table: one row a second, each cut short, then the empty
// line's second, which moves only the cursor.
void resultsTable(PaneUser& u, const std::vector<std::string>& rows, int rowAfterEmptyLine) {
    u.cutPause("Horse                ESI  FSI  Class  PCR  Rec RL Str  Time  Comments");
    for (const std::string& row : rows) u.cutPause(row);
    u.cutPauseWithCursorOnRow(rowAfterEmptyLine);
}

void saveAs(PaneUser& u, const std::string& name) {
    u.pauseWipes("Do you want to print a hard copy");
    u.answer("Do you want to save a file with these results (y/n)? ", "y");
    u.pauseWipes("Do you want to save a file");
    u.answer("What file name do you want to use? ", name);
    u.pauseWipes("What file name do you want to use?");
}

::testing::AssertionResult paneMatches(Tmux& tmux, const std::string& name) {
    return matchesGolden(tmux.screen(), name);
}

class FullCard : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    }

    TempDir dir;
};

// One saved race report: the file's lines with CR LF, the horse lines
// given as they start at column 10.
std::string savedReport(const std::string& raceLine, const std::vector<std::string>& horses) {
    const std::string rule(77, '=');
    std::vector<std::string> lines = {
        "",
        "  " + rule,
        "  *********************  ZELTRAN Thoroughbred Handicapper  ********************",
        "  " + rule,
        "",
        "  Track:     BELMONT PARK",
        "  Date:      06/15/94",
        "  " + raceLine,
        "",
        "                                         Avg                    Abil",
        "  Odds   Horse                ESI  FSI  Class  PCR  Rec RL Str  Time   Comments",
        "  " + std::string(77, '-'),
        "",
    };
    for (const std::string& horse : horses) lines.push_back("         " + horse);
    for (const std::string& tail : {std::string(), std::string(), "  " + rule,
                                    std::string("  ***********  Version 3.0  *     ZELTRAN Systems  (C) 1994-2026    "
                                                "***********"),
                                    "  " + rule, std::string()})
        lines.push_back(tail);
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// Race 3, 6 furlongs: a sprint target. Card furlongs 6.0.
// Times: a typed minsec.fifths t loses 40 from 100 and 80 from 200; a held
// s.f is s + 2f/10 real seconds. Layoffs count from 06/15/94.
const std::vector<std::string> race3 = {
    // LANTERN. 6 races, 52 horses, 2nd call 15, finish 14, class 1 - 4 = -3.
    // ESI 37/46 = 80.4 -> 80; FSI 38/46 = 82.6 -> 83; AvgClass -3/6 = -0.5;
    // PCR 52 / (15 + (14 + 3)) = 1.625 x 100 = 162.5, halves to even: 162.
    // 06/01/94: 14 days, Rec n. Recent 6 f (T 3): 6/7, 5/5, 4/4, 2/1.5;
    // S1 = 6 + 7 = 13, S2 = 10: 13 - 3 >= 10 and 6 > 5 gives ig; 4 - 2 >= 2
    // gives sg. L3 4 > 3: E asked, no; gain 0; ig: RL n. Not weakened
    // (1.5 < 4 + 1): Str n. Another race, 5 1/2 f: 46.1 is 46.2 s, 1.25
    // lengths round to 1: own call 46.4; 104.3 is 64.3 -> 70.4 = 70.8 s;
    // S 24.6, G 1.25 - 0 (won): b 1, A 24.4; R 70.8, variant 22 -0.2 =
    // 70.6 s -> [70.3].
    "LANTERN               80   83  -0.5   162    n  n  n  [70.3]  ig,sg,",
    // ROUTER. 2 races: too few, [0 0 +0.0 0]. 06/10/94: 5 days, Rec +.
    // Recent 1 1/8 mi (T 5): 3/2, 4/6, 5/7, 4/6.5: no ig, no sg. L3 7 > 5:
    // E no; gain 9 - 6 = 3 but L2 6 > 5; no ig: D asked, yes, L1 2 <= 5:
    // RL n. Not weakened (6.5 < 7 + 1): Str n. The recent route for the
    // sprint target: first call 46.4 = 46.8 s + 2 lengths = 47.2; second
    // call 111.3 = 71.3 = 71.6 s; S 24.8; G 2 - 6 = -4: b -4, A 25.6;
    // R 72.8, variant 18: 0 -> [72.4].
    "ROUTER              [  0    0  +0.0     0 ]  +  n  n  [72.4]  ",
    // OLD TIMER. 4 races (advisory), 30 horses, 14, 13, class 2 - 1 = 1.
    // ESI 16/26 = 61.5 -> 62; FSI 17/26 = 65.4 -> 65; AvgClass 1/4 = 0.25 ->
    // +0.3; PCR 30 / (14 + 12) = 115.4 -> 115. 05/06/94: 40 days, C no:
    // Rec -, RL x, Str x, Ability Time bracketed. Recent race variant 5 is
    // refused; another race, 5 f: 45.3 = 45.6 s, 2.5 lengths round to 3:
    // 46.2; 58.4 -> 71.2 = 71.4 s; S 25.8; G 2.5 - 1 = 1.5: b 1, A 25.6;
    // R 71.8, variant 12 +0.8 = 72.6 s -> [72.3].
    "OLD TIMER           [ 62   65  +0.3   115 ]  -  x  x  [72.3]  ",
};

// Race 8, 1 1/16 miles: a route target (mile time less 60 s). Card
// furlongs 8.5.
const std::vector<std::string> race8 = {
    // MILER. 5 races, 45, 20, 18, class 3 - 1: ESI 25/40 = 62.5 -> 62 (to
    // even); FSI 27/40 = 67.5 -> 68; AvgClass 0.4; PCR 45 / 36 = 125.
    // 05/24/94: 22 days, A yes: Rec n. Recent 1 1/16 (T 5): 2/1, 3/2.5, 2/1,
    // 2/0.75: all within 5: RL +; not weakened (0.75 < 2): Str n. Kept for a
    // route target: 111.2 = 71.2 = 71.4 s, 2.5 lengths round to 3: 72.0;
    // 143.4 = 103.4 = 103.8 s - 6.6 = 97.2; S 25.8; G 1.75: b 1, A 25.6;
    // R 72.0 + 25.6 - 60 = 37.6, variant 15 +0.4 = 38.0.
    "MILER                 62   68  +0.4   125    n  +  n   38.0   ",
    // SPRINTER. 1 race: too few. 05/18/94: 28 days, A no, B yes: Rec n.
    // Recent 7 f (T 3): 7/9, 6/6, 3/3.5, won by 2: S1 7 + 8 (capped) = 15,
    // S2 12: 15 - 3 >= 12 and 7 > 6: ig; 3 - 2 >= 1: sg; won: w. L3 3.5 > 3:
    // E yes: RL n. Won by less than 3: Str n. Another race, 7 f, for the
    // route target: 46.3 = 46.6 s + 5 lengths (4.5 + 0.01) = 47.6: pace
    // allowance 0.4; 124.1 = 84.1 -> 71.1 = 71.2 s, 2 lengths: own end 71.6;
    // S 24.6; G 4.5 - 2 = 2.5: b 2, A 24.2; R 71.6 + 24.2 + 0.4 - 60 =
    // 36.2, variant 19: 0 -> [36.1].
    "SPRINTER            [  0    0  +0.0     0 ]  n  n  n  [36.1]  ig,sg,w,",
    // FADER. 3 races (advisory), 27, 9, 12, class 0 - 2: ESI 18/24 = 75;
    // FSI 15/24 = 62.5 -> 62 (to even); AvgClass -2/3 -> -0.7; PCR
    // 27 / (9 + 14) = 117.4 -> 117. 05/20/94: 26 days, A no, B no: Rec -.
    // Recent 6 f (T 3): led by 1 and 0.5, 2/1, 5/4.5: no comments; L3 1 but
    // LF 4.5 > 3: RL n. Weakened (4.5 >= 1 + 1): F no, gain 6 - 8.5 < 1:
    // Str -. The recent sprint for the route target: second call 45.0 s,
    // led: own call 45.0, no pace allowance; 110.4 = 70.4 = 70.8 s (6 f,
    // no table), 4.5 lengths round to 5: own end 71.8; S 25.8; G -4.5:
    // b -5, A 26.8; R 71.8 + 26.8 - 60 = 38.6, variant 24 -0.4 = 38.2 ->
    // [38.1].
    "FADER               [ 75   62  -0.7   117 ]  -  n  -  [38.1]  ",
    // LONG SHOT. 0 races: too few. 05/17/94: 29 days, C yes: Rec L, x x.
    // Another race, 1 1/8 mi: 111.4 = 71.4 = 71.8 s + 3 lengths = 72.4;
    // 150.2 = 110.2 = 110.4 s - 13.2 = 97.2; S 25.4; G 3 - 0 (won): b 3,
    // A 24.8; R 72.4 + 24.8 - 60 = 37.2, variant 28 -0.8 = 36.4 -> [36.2].
    "LONG SHOT           [  0    0  +0.0     0 ]  L  x  x  [36.2]  ",
    // WIRE ACE. 5 races, 40, 7, 6, class 4 - 0: ESI 33/35 = 94.3 -> 94; FSI
    // 34/35 = 97.1 -> 97; AvgClass 0.8; PCR 40 / (7 + 2) = 444.4 -> 444.
    // 06/08/94: 7 days, Rec +. Recent 1 mile, led by 1, 1.5, 2, won by 4:
    // w; RL +; 4 >= 3, 4 >= 2, 1.5 <= 2: Str +. Kept: 110.4 = 70.4 = 70.8 s;
    // 135.4 = 95.4 = 95.8 s, no allowance; S 25.0, G 0; R 70.8 + 25.0 - 60
    // = 35.8, variant 17 +0.2 = 36.0.
    "WIRE ACE              94   97  +0.8   444    +  +  +   36.0   w,",
    // CLOSER. 2 races: too few. 06/07/94: 8 days, Rec n. Recent 1 1/16
    // (T 5): 9/12, 8/10, 5/6, 3/3: S1 9 + 8 = 17, S3 5 + 6 = 11: 17 - 5 >=
    // 11 and 9 > 5: ig; 5 - 2 >= 3: sg. L3 6 > 5: E no, gain 0, ig: RL n.
    // Not weakened (3 < 7): Str n. Kept: 112.3 = 72.3 = 72.6 s + 10
    // lengths = 74.6; 145.0 = 105.0 s - 6.6 = 98.4; S 25.8; G 10 - 3 = 7:
    // b 5, A 24.8; R 74.6 + 24.8 - 60 = 39.4, variant 30 -1.0 = 38.4 ->
    // 38.2.
    "CLOSER              [  0    0  +0.0     0 ]  n  n  n   38.2   ig,sg,",
    // DROP DOWN. 4 races (advisory), 36, 20, 22, class 0 - 3: ESI 16/32 =
    // 50; FSI 14/32 = 43.75 -> 44; AvgClass -0.75 -> -0.8 (away from zero);
    // PCR 36 / (20 + 25) = 80. 05/25/94: 21 days, Rec n. Recent 1 mile 40
    // yds (T 5): 5/6, 6/7, 7/8, 6/9: no comments. L3 8 > 5: E no; gain
    // 8.18 - 8.5 < 1; no ig: D no: RL -, so Str n. Kept: 111.1 = 71.1 =
    // 71.2 s + 7 lengths = 72.6; 138.2 = 98.2 = 98.4 s - 2.4 = 96.0;
    // S 24.8; G 7 - 9 = -2: b -2, A 25.2; R 72.6 + 25.2 - 60 = 37.8,
    // variant 26 -0.6 = 37.2 -> 37.1.
    "DROP DOWN           [ 50   44  -0.8    80 ]  n  -  n   37.1   ",
    // GAME ONE. 7 races, 70, 30, 25, class 5 - 2: ESI 40/63 = 63.5 -> 63;
    // FSI 45/63 = 71.4 -> 71; AvgClass 3/7 -> +0.4; PCR 70 / (30 + 22) =
    // 134.6 -> 135. 06/05/94: 10 days, Rec n. Recent 1 1/4 mi (T 5): 2/0.5,
    // 2/1, 3/2, 4/5: no comments; all within 5 (LF 5 = T): RL +. Weakened
    // (5 >= 2 + 1): F yes: Str n. Kept: 112.4 = 72.4 = 72.8 s + 1 length =
    // 73.0; 203.1 = 123.1 = 123.2 s - 26.4 = 96.8; S 24.0; G 1 - 5 = -4:
    // b -4, A 24.8; R 73.0 + 24.8 - 60 = 37.8, variant 33 -1.4 = 36.4 ->
    // 36.2.
    "GAME ONE              63   71  +0.4   135    n  +  n   36.2   ",
    // LATE BLOOMER. 2 races: too few. 05/01/94: 45 days, C no: Rec -, x x.
    // The recent 6 1/2 f for the route target: 45.1 = 45.2 s + 4 lengths =
    // 46.0, no pace allowance; 117.0 = 77.0 -> 70.3 = 70.6 s, 2 lengths:
    // own end 71.0; S 25.4; G 4 - 2 = 2: b 2, A 25.0; R 71.0 + 25.0 - 60 =
    // 36.0, variant 40 -2.0 = 34.0 -> [34.0].
    "LATE BLOOMER        [  0    0  +0.0     0 ]  -  x  x  [34.0]  ",
    // PACE SETTER. 3 races (advisory), 25, 5, 8, class 1 - 0: ESI 20/22 =
    // 90.9 -> 91; FSI 17/22 = 77.3 -> 77; AvgClass 1/3 -> +0.3; PCR
    // 25 / (5 + 7) = 208.3 -> 208. 06/12/94: 3 days, Rec +. Recent 1 3/16
    // (T 5): led by 2, 2.5, 1, second by 1.5: no comments; RL +. Weakened
    // (1.5 + 1 > 1): F no; gain 9.5 - 8.5 = 1 and L3 0 < L2 0 + 1: Str n.
    // Kept: 112.1 = 72.1 = 72.2 s, led; 157.2 = 117.2 = 117.4 s - 19.8 =
    // 97.6; S 25.4; G -1.5: b -2, A 25.8; R 72.2 + 25.8 - 60 = 38.0,
    // variant 9 +1.4 = 39.4 -> 39.2.
    "PACE SETTER         [ 91   77  +0.3   208 ]  +  +  n   39.2   ",
    // EVEN MONEY. 2 races: too few. 05/31/94: 15 days, Rec n. Recent 5 1/2
    // f (T 3): 4/5, 4/5, 4/4.5, 4/4: no comments. L3 4.5 > 3: E no; gain
    // 5.5 - 8.5 < 1; no ig: D yes, but 5, 5 and 4 are all over 3: RL -, so
    // Str n. The recent sprint for the route target: 45.2 = 45.4 s + 5
    // lengths = 46.4, no pace allowance; 104.0 = 64.0 -> 70.1 = 70.2 s,
    // 4 lengths: own end 71.0; S 24.8; G 1: b 1, A 24.6; R 71.0 + 24.6 - 60
    // = 35.6, variant 21 -0.2 = 35.4 -> [35.2].
    "EVEN MONEY          [  0    0  +0.0     0 ]  n  -  n  [35.2]  ",
};

// The results table rows on the screen: from column 6, one blank before
// the comments.
std::vector<std::string> screenRows(const std::vector<std::string>& reportLines) {
    std::vector<std::string> rows;
    for (std::string line : reportLines) rows.push_back("     " + line.erase(60, 1));
    return rows;
}

TEST_F(FullCard, TwoRacesSavedToOneFile) {
    ASSERT_FALSE(std::filesystem::exists(dir.path() / "ZELTRAN.CFG"));
    // At real speed: the results shown during the pauses are read, and
    // the keys that cut the pauses are the point.
    Tmux tmux({"env", realPauses, "LC_ALL=C.UTF-8", ZELTRAN_BINARY}, dir.path());
    PaneUser u(tmux);
    const std::vector<std::string> caseA = {
        "Time after 4 furlongs (in minsec.fifths)? ",
        "Position after 4 furlongs? ",
        "Lengths behind after 4 furlongs? ",
        "Time at end of race (in minsec.fifths)? ",
        "Position at end of race? ",
        "Lengths behind at end of race? ",
    };
    const std::vector<std::string> caseB = {
        "Time after 6 furlongs (in minsec.fifths)? ",
        "Position after 6 furlongs? ",
        "Lengths behind after 6 furlongs? ",
        "Time at end of race (in minsec.fifths)? ",
        "Position at end of race? ",
        "Lengths behind at end of race? ",
    };
    const std::vector<std::string> caseC = {
        "Time after 4 furlongs (in minsec.fifths)? ",
        "Position after 4 furlongs? ",
        "Lengths behind after 4 furlongs? ",
        "Time at end of race (in minsec.fifths)? ",
        "Position at end of race ? ",
        "Lengths behind at end of race ? ",
    };

    ASSERT_TRUE(tmux.waitForText("Press any key when you are ready to continue...")) << tmux.screen();
    tmux.type(" ");
    u.answer("Track where race is being run? ", "belmont park");
    u.answer("Date of race being handicapped (mm/dd/yy)? ", "06/15/94");
    u.answer("Race number being handicapped? ", "3");
    u.answer("Length of the race being Handicapped? ", "4");

    performanceClass(u, "Lantern", {"6", "52", "15", "14", "1", "4"}, "162");
    lastRace(u, "Lantern", "06/01/94", "14");
    recentRace(u, "Lantern", {"4", {"22.2", "45.4", "110.3"}, {"6", "7", "5", "5", "4", "4", "2", "1.5"}, "15"});
    u.answer(evenly, "n");
    otherRace(u, caseA, {"3", {"46.1", "2", "1.25", "104.3", "1", "3"}, "22"});
    abilityShown(u, "Lantern", "70.3");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    tooFewRaces(u, "Router", "2");
    lastRace(u, "Router", "06/10/94", "5");
    recentRace(u, "Router", {"11", {"46.4", "111.3", "150"}, {"3", "2", "4", "6", "5", "7", "4", "6.5"}, "18"});
    u.answer(evenly, "n");
    u.answer("Is ROUTER dropping in class (y/n)? ", "y");
    u.answer(differentRace, "n");
    abilityShown(u, "Router", "72.4");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    performanceClass(u, "Old Timer", {"4", "30", "14", "13", "2", "1"}, "115");
    lastRace(u, "Old Timer", "05/06/94", "40");
    u.answer(workoutC, "n");
    recentRace(u, "Old Timer", {"4", {"22.4", "46", "111.1"}, {"3", "2", "3", "2.5", "2", "1", "2", "0.5"}, "5"});
    u.answer(differentRace, "n");
    u.pauseShows("*** That was a bizarre track condition -- better use another race ***");
    otherRace(u, caseA, {"2", {"45.3", "3", "2.5", "58.4", "2", "1"}, "12"});
    abilityShown(u, "Old Timer", "72.3");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "n");

    // Rows 5 to 7 the heading, 8 to 10 the horses, 11 the empty line.
    resultsTable(u, screenRows(race3), 12);
    u.waitForQuestion("Do you want to print a hard copy of these results (y/n)? ");
    EXPECT_TRUE(paneMatches(tmux, "full_card_race3_table"));
    u.answer("Do you want to print a hard copy of these results (y/n)? ", "n");
    saveAs(u, "card");
    u.answer("Do you want to handicap another race on this card (y/n)? ", "y");
    const std::string firstReport = savedReport("Race No.:  3  (6 furlongs)", race3);
    EXPECT_EQ(readFile(dir.path() / "card.zel"), firstReport);

    u.answer("Race number being handicapped? ", "8");
    u.answer("Length of the race being Handicapped? ", "10");

    performanceClass(u, "Miler", {"5", "45", "20", "18", "3", "1"}, "125");
    lastRace(u, "Miler", "05/24/94", "22");
    u.answer(workoutA, "y");
    recentRace(u, "Miler", {"10", {"46", "111.2", "143.4"}, {"2", "1", "3", "2.5", "2", "1", "2", "0.75"}, "15"});
    u.answer(differentRace, "n");
    abilityShown(u, "Miler", "38.0");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    tooFewRaces(u, "Sprinter", "1");
    lastRace(u, "Sprinter", "05/18/94", "28");
    u.answer(workoutA, "n");
    u.answer(workoutB, "y");
    recentRace(u, "Sprinter", {"6", {"22.3", "45.3", "123.2"}, {"7", "9", "6", "6", "3", "3.5", "1", "2"}, "16"});
    u.answer(evenly, "y");
    otherRace(u, caseC, {"6", {"46.3", "2", "4.5", "124.1", "3", "2"}, "19"});
    abilityShown(u, "Sprinter", "36.1");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    performanceClass(u, "Fader", {"3", "27", "9", "12", "0", "2"}, "117");
    lastRace(u, "Fader", "05/20/94", "26");
    u.answer(workoutA, "n");
    u.answer(workoutB, "n");
    recentRace(u, "Fader", {"4", {"22.1", "45", "110.4"}, {"1", "1", "1", "0.5", "2", "1", "5", "4.5"}, "24"});
    u.answer(weakened, "n");
    u.answer(differentRace, "n");
    abilityShown(u, "Fader", "38.1");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    tooFewRaces(u, "Long Shot", "0");
    lastRace(u, "Long Shot", "05/17/94", "29");
    u.answer(workoutC, "y");
    recentRace(u, "Long Shot", {"9", {"47", "112", "143"}, {"4", "3", "4", "3", "3", "2", "3", "2"}, "20"});
    otherRace(u, caseB, {"11", {"111.4", "2", "3", "150.2", "1", "2"}, "28"});
    abilityShown(u, "Long Shot", "36.2");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    performanceClass(u, "Wire Ace", {"5", "40", "7", "6", "4", "0"}, "444");
    lastRace(u, "Wire Ace", "06/08/94", "7");
    recentRace(u, "Wire Ace", {"7", {"46.2", "110.4", "135.4"}, {"1", "1", "1", "1.5", "1", "2", "1", "4"}, "17"});
    u.answer(differentRace, "n");
    abilityShown(u, "Wire Ace", "36.0");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    tooFewRaces(u, "Closer", "2");
    lastRace(u, "Closer", "06/07/94", "8");
    recentRace(u, "Closer", {"10", {"47.1", "112.3", "145"}, {"9", "12", "8", "10", "5", "6", "3", "3"}, "30"});
    u.answer(evenly, "n");
    u.answer(differentRace, "n");
    abilityShown(u, "Closer", "38.2");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    performanceClass(u, "Drop Down", {"4", "36", "20", "22", "0", "3"}, " 80");
    lastRace(u, "Drop Down", "05/25/94", "21");
    recentRace(u, "Drop Down", {"8", {"46.4", "111.1", "138.2"}, {"5", "6", "6", "7", "7", "8", "6", "9"}, "26"});
    u.answer(evenly, "n");
    u.answer("Is DROP DOWN dropping in class (y/n)? ", "n");
    u.answer(differentRace, "n");
    abilityShown(u, "Drop Down", "37.1");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    performanceClass(u, "Game One", {"7", "70", "30", "25", "5", "2"}, "135");
    lastRace(u, "Game One", "06/05/94", "10");
    recentRace(u, "Game One", {"13", {"48", "112.4", "203.1"}, {"2", "0.5", "2", "1", "3", "2", "4", "5"}, "33"});
    u.answer(weakened, "y");
    u.answer(differentRace, "n");
    abilityShown(u, "Game One", "36.2");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    tooFewRaces(u, "Late Bloomer", "2");
    lastRace(u, "Late Bloomer", "05/01/94", "45");
    u.answer(workoutC, "n");
    recentRace(u, "Late Bloomer", {"5", {"22.2", "45.1", "117"}, {"6", "5", "5", "4", "4", "3", "3", "2"}, "40"});
    u.answer(differentRace, "n");
    abilityShown(u, "Late Bloomer", "34.0");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    performanceClass(u, "Pace Setter", {"3", "25", "5", "8", "1", "0"}, "208");
    lastRace(u, "Pace Setter", "06/12/94", "3");
    recentRace(u, "Pace Setter", {"12", {"47.3", "112.1", "157.2"}, {"1", "2", "1", "2.5", "1", "1", "2", "1.5"}, "9"});
    u.answer(weakened, "n");
    u.answer(differentRace, "n");
    abilityShown(u, "Pace Setter", "39.2");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "y");

    tooFewRaces(u, "Even Money", "2");
    lastRace(u, "Even Money", "05/31/94", "15");
    recentRace(u, "Even Money", {"3", {"22.1", "45.2", "104"}, {"4", "5", "4", "5", "4", "4.5", "4", "4"}, "21"});
    u.answer(evenly, "n");
    u.answer("Is EVEN MONEY dropping in class (y/n)? ", "y");
    u.answer(differentRace, "n");
    abilityShown(u, "Even Money", "35.2");
    u.answer("Do you want to rate another horse in this race (y/n)? ", "n");

    // The whole screen: rows 1 to 3 the heading, 4 to 14 the horses, 15 the
    // empty line.
    resultsTable(u, screenRows(race8), 16);
    u.waitForQuestion("Do you want to print a hard copy of these results (y/n)? ");
    EXPECT_TRUE(paneMatches(tmux, "full_card_race8_table"));
    u.answer("Do you want to print a hard copy of these results (y/n)? ", "n");
    saveAs(u, "card");
    u.answer("Do you want to handicap another race on this card (y/n)? ", "n");

    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
    EXPECT_NE(tmux.screen().find("Thanks for using the ZELTRAN Thoroughbred Handicapper."), std::string::npos)
        << tmux.screen();
    EXPECT_EQ(readFile(dir.path() / "card.zel"), firstReport + savedReport("Race No.:  8  (1-1/16 miles)", race8));
    // Created empty at start-up and never written.
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "ZELTRAN.CFG"));
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "ZELTRAN.CFG"), 0u);
}

}  // namespace
}  // namespace zeltran::test
