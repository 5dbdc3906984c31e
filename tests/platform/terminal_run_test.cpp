// The built binary on a real terminal: tmux panes of 80x25 and the
// terminal mode the shell finds after the program has gone. These prove
// the terminal backend, not the handicapping rules.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "one_horse_race.hpp"
#include "pane_user.hpp"
#include "silent_print_service.hpp"
#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

// What these tests know of the dialogue. When the screens change, change
// them here.
const std::string titlePrompt = "Press any key when you are ready to continue...";
const std::string firstQuestion = "Track where race is being run? ";
const std::string farewell = "Thanks for using the ZELTRAN Thoroughbred Handicapper.";

// The one-horse race to its end: no hard copy, no file, no other race.
const std::vector<Step> oneHorseRace = [] {
    std::vector<Step> steps = oneHorseUpToItsResults;
    steps.insert(steps.end(), {
                                  {"Do you want to print a hard copy of these results (y/n)? ", "n"},
                                  {"Do you want to save a file with these results (y/n)? ", "n"},
                                  {"Do you want to handicap another race on this card (y/n)? ", "n"},
                              });
    return steps;
}();

std::vector<std::string> zeltran(const std::string& locale = "C.UTF-8") {
    return {"env", "LC_ALL=" + locale, ZELTRAN_BINARY};
}

// Row r (from 1) of a captured pane.
std::string row(const std::string& screen, int r) {
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i < r && std::getline(lines, line); ++i) {}
    return line;
}

bool waitUntil(const std::function<bool()>& done) { return pollUntil(done, Tmux::defaultTimeout); }

// An SGR sequence that sets a foreground or background colour, anywhere in
// the bytes a program wrote to its terminal.
bool sendsColour(const std::string& bytes) {
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
        if (end == bytes.size() || bytes[end] != 'm') continue;
        std::istringstream params(bytes.substr(at + 2, end - at - 2));
        for (std::string param; std::getline(params, param, ';');) {
            param = param.substr(0, param.find(':'));
            const int n = param.empty() ? 0 : std::atoi(param.c_str());
            if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) return true;
        }
    }
    return false;
}

class TerminalRun : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    }

    Tmux& start(const std::vector<std::string>& command, int width = 80, int height = 25) {
        tmux_.emplace(command, dir.path(), width, height);
        return *tmux_;
    }

    // Past the title screen to the first question.
    void toFirstQuestion(Tmux& tmux) {
        ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
        tmux.type(" ");
        ASSERT_TRUE(tmux.waitForText(firstQuestion)) << tmux.screen();
    }

    Tmux& pane() { return *tmux_; }

    TempDir dir;

private:
    std::optional<Tmux> tmux_;
};

TEST_F(TerminalRun, OneRaceEndsWithTheFarewellLeftOnTheTerminal) {
    Tmux& tmux = start(zeltran());
    toFirstQuestion(tmux);
    for (const Step& step : oneHorseRace) {
        ASSERT_TRUE(tmux.waitForText(step.prompt)) << "waiting for \"" << step.prompt << "\"\n" << tmux.screen();
        tmux.answer(step.answer);
    }
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
    // The farewell stays on the terminal, above whatever comes next.
    EXPECT_NE(tmux.history().find("\n         " + farewell + "\n"), std::string::npos) << tmux.history();
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
}

// A file-size limit (ulimit -f) makes the save fail as a full disk does:
// the disk fault dialogue with its three retries, then giving up, and the
// run goes on to its normal end.
TEST_F(TerminalRun, AFileSizeLimitIsADiskFaultAndTheFileStaysAsItWas) {
    const std::string before(1000, 'x');
    writeFile(dir.path() / "card.zel", before);
    // Room for 24 more bytes: the report starts to go in and is cut back.
    Tmux& tmux = start({"sh", "-c", "ulimit -f 2 && exec \"$@\"", "sh", "env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY});
    toFirstQuestion(tmux);
    PaneUser u(tmux);
    for (const Step& step : oneHorseRace) {
        if (step.prompt.starts_with("Do you want to save")) break;
        ASSERT_TRUE(tmux.waitForText(step.prompt)) << "waiting for \"" << step.prompt << "\"\n" << tmux.screen();
        tmux.answer(step.answer);
    }
    u.answer("Do you want to save a file with these results (y/n)? ", "y");
    // The disk fault waits for a key with the cursor under its second line.
    const auto waitingForAKey = [&] {
        const std::string cursor = tmux.format("#{cursor_x},#{cursor_y}");
        const int y = std::stoi(cursor.substr(cursor.find(',') + 1));
        return cursor.starts_with("0,") &&
               paneRow(tmux.screen(), y).ends_with("Please fix it, then press a key to try again...");
    };
    for (int retry = 1; retry <= 3; ++retry) {
        SCOPED_TRACE(retry);
        u.answer("What file name do you want to use? ", "card");
        ASSERT_TRUE(waitUntil(waitingForAKey)) << tmux.screen();
        EXPECT_NE(tmux.screen().find("There's a problem with your disk or drive."), std::string::npos);
        tmux.type(" ");
    }
    u.answer("What file name do you want to use? ", "card");
    u.waitForScreen("This seems hopeless.  We'll skip saving...");
    u.answer("Do you want to handicap another race on this card (y/n)? ", "n");
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
    EXPECT_NE(tmux.history().find(farewell), std::string::npos) << tmux.history();
    EXPECT_EQ(readFile(dir.path() / "card.zel"), before);
}

// The journal meets a full disk (here the file-size limit) in the middle
// of the race: it is cut back to its last whole line, the run says so once,
// on the row of the question just answered, and goes on to its end; the
// line left on standard error names the journal.
TEST_F(TerminalRun, AJournalOnAFullDiskEndsOnAWholeLineWithOneNotice) {
    // 512 bytes: the header (some 400 bytes with the folder's name) and the
    // first answers. The card library, which would fail too, is kept out.
    Tmux& tmux = start({"sh", "-c", "ulimit -f 1 && exec \"$@\" 2>err", "sh", "env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY,
                        "--journal", "card.journal", "--no-library"});
    toFirstQuestion(tmux);
    const std::string notice = "The card journal could not be written -- going on without it.";
    std::string screen;
    const auto noticeRow = [&] {
        screen = tmux.screen();
        for (int r = 1; r <= 25; ++r)
            if (row(screen, r).find(notice) != std::string::npos) return r;
        return 0;
    };
    int notices = 0;
    for (const Step& step : oneHorseRace) {
        // Captures drop the blanks at the ends of rows.
        const std::string prompt = step.prompt.substr(0, step.prompt.find_last_not_of(' ') + 1);
        ASSERT_TRUE(waitUntil([&] { return noticeRow() != 0 || tmux.screen().find(prompt) != std::string::npos; }))
            << "waiting for \"" << step.prompt << "\"\n"
            << tmux.screen();
        if (const int r = noticeRow()) {
            ++notices;
            EXPECT_TRUE(row(screen, r).starts_with(notice)) << screen;
            // Its 2 seconds run out: a key typed now could be dropped by the
            // dialogue's next wait.
            ASSERT_TRUE(waitUntil([&] { return noticeRow() == 0; })) << tmux.screen();
            ASSERT_TRUE(tmux.waitForText(step.prompt)) << tmux.screen();
        }
        tmux.answer(step.answer);
    }
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
    EXPECT_NE(tmux.history().find(farewell), std::string::npos) << tmux.history();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(readFile(dir.path() / "err"),
              "zeltran: card.journal: the card journal stopped: File too large; later answers are not in it\n");

    const std::string journal = readFile(dir.path() / "card.journal");
    EXPECT_LE(journal.size(), 512u);
    EXPECT_TRUE(journal.ends_with("\n")) << journal;
    // Not a crash in the batch modes' eyes: the journal just ends early.
    const CommandResult report = runCommand({ZELTRAN_BINARY, "--report", (dir.path() / "card.journal").string()});
    EXPECT_EQ(report.err.find("cut short"), std::string::npos) << report.err;
}

TEST_F(TerminalRun, GeneralFailureLeavesItsMessageWithStatusOne) {
    Tmux& tmux = start({"env", "TERM=tmux-256color", "LC_ALL=C.UTF-8", ZELTRAN_BINARY});
    toFirstQuestion(tmux);
    // As many horses as races: the ESI divides by zero.
    const Step steps[] = {
        {"Track where race is being run? ", "SAR"},
        {"Date of race being handicapped (mm/dd/yy)? ", "08/15/94"},
        {"Race number being handicapped? ", "3"},
        {"Length of the race being Handicapped? ", "4"},
        {"Name of Horse? ", "Broke"},
        {"How many races from his past performances are you using? ", "5"},
        {"How many total horses were there in the fields of those races? ", "5"},
        {"BROKE in those races? ", "1"},
        {"BROKE in those races? ", "1"},
        {"in those races? ", "0"},
        {"in those races? ", "0"},
        {"Is all of this information correct (y/n)? ", "y"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(tmux.waitForText(step.prompt)) << "waiting for \"" << step.prompt << "\"\n" << tmux.screen();
        tmux.answer(step.answer);
    }
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 1);
    EXPECT_NE(tmux.history().find("         You must have screwed up.  You'll have to start over..."),
              std::string::npos)
        << tmux.history();
    // In the colours it had: the frame light red, the message bright white.
    const std::string coloured = tmux.historyWithAttributes();
    EXPECT_EQ(coloured.rfind("\x1b[91m\x1b[40m╔═══", 0), 0u) << coloured;
    EXPECT_NE(coloured.find("\n\x1b[97m         You must have screwed up."), std::string::npos) << coloured;
}

TEST_F(TerminalRun, FrameInBoxCharactersAndTheCursorAfterTheQuestion) {
    Tmux& tmux = start(zeltran());
    toFirstQuestion(tmux);
    const std::string screen = tmux.screen();
    std::string top = "╔";
    for (int i = 0; i < 78; ++i) top += "═";
    top += "╗";
    EXPECT_EQ(row(screen, 1), top);
    EXPECT_NE(row(screen, 2).find("░░  ZELTRAN Thoroughbred Handicapper  ░░"), std::string::npos) << screen;
    EXPECT_EQ(row(screen, 23), "╚" + top.substr(3, 78 * 3) + "╝") << screen;
    // The cursor waits one blank after the question mark (tmux counts from 0).
    const std::size_t question = row(screen, 5).find(firstQuestion.substr(0, firstQuestion.size() - 1));
    ASSERT_NE(question, std::string::npos) << screen;
    EXPECT_EQ(tmux.format("#{cursor_y},#{cursor_x}"), "4," + std::to_string(question + firstQuestion.size()));
}

TEST_F(TerminalRun, EightBitLocaleDrawsTheFrameWithLineDrawing) {
    Tmux& tmux = start(zeltran("C"));
    toFirstQuestion(tmux);
    const std::string screen = tmux.screen();
    // tmux captures the line-drawing set by its VT100 letters.
    EXPECT_EQ(row(screen, 1), "l" + std::string(78, 'q') + "k") << screen;
    EXPECT_NE(row(screen, 2).find("  ZELTRAN Thoroughbred Handicapper  "), std::string::npos) << screen;
}

TEST_F(TerminalRun, TextColoursOnSixteenAndEightColourTerminals) {
    const struct {
        const char* term;
        const char* brightWhiteOnRed;  // the title box
        const char* lightRed;          // the version line
    } cases[] = {
        {"tmux-256color", "\x1b[97m\x1b[41m", "\x1b[91m"},
        {"screen", "\x1b[1m\x1b[41m", "\x1b[1m\x1b[31m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        if (runCommand({"infocmp", c.term}).status != 0) continue;
        Tmux& tmux = start({"env", std::string("TERM=") + c.term, "LC_ALL=C.UTF-8", ZELTRAN_BINARY});
        ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
        const std::string screen = tmux.screenWithAttributes();
        EXPECT_NE(screen.find(std::string(c.brightWhiteOnRed) + "╔═══"), std::string::npos) << screen;
        EXPECT_NE(screen.find(std::string(c.lightRed) + std::string(28, ' ') + "***  Version 3.0  ***"),
                  std::string::npos)
            << screen;
    }
}

// The farewell stays on the terminal in its colours, and what comes after
// it (here the shell's echo) in the terminal's own.
TEST_F(TerminalRun, TheFarewellStaysInItsColoursOnSixteenAndEightColourTerminals) {
    const struct {
        const char* term;
        const char* farewell;  // light red, then bright white, on black
        const char* after;
    } cases[] = {
        {"tmux-256color", "\x1b[91m\x1b[40m         Thanks for using the \x1b[97mZELTRAN Thoroughbred Handicapper.\n",
         "\x1b[39m\x1b[49mafter\n"},
        {"screen", "\x1b[1m\x1b[31m\x1b[40m         Thanks for using the \x1b[37mZELTRAN Thoroughbred Handicapper.\n",
         "\x1b[0m\x1b[39m\x1b[49mafter\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        if (runCommand({"infocmp", c.term}).status != 0) continue;
        Tmux& tmux = start({"sh", "-c", "\"$@\"; echo after", "sh", "env", std::string("TERM=") + c.term,
                            "LC_ALL=C.UTF-8", ZELTRAN_BINARY});
        toFirstQuestion(tmux);
        for (const Step& step : oneHorseRace) {
            ASSERT_TRUE(tmux.waitForText(step.prompt)) << "waiting for \"" << step.prompt << "\"\n" << tmux.screen();
            tmux.answer(step.answer);
        }
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        const std::string history = tmux.historyWithAttributes();
        EXPECT_NE(history.find(std::string(c.farewell) + c.after), std::string::npos) << history;
    }
}

TEST_F(TerminalRun, NoColourSendsNoColourEscapesDuringAWholeRace) {
    // The control: an empty NO_COLOR counts as unset.
    Tmux& coloured = start(afterEnter("exec \"$@\"", {"env", "NO_COLOR=", "LC_ALL=C.UTF-8", ZELTRAN_BINARY}));
    coloured.pipeOutput(dir.path() / "coloured.bytes");
    coloured.press("Enter");
    toFirstQuestion(coloured);
    const std::string colouredScreen = coloured.screen();
    EXPECT_TRUE(sendsColour(readFile(dir.path() / "coloured.bytes")));

    Tmux& tmux = start(afterEnter("exec \"$@\"", {"env", "NO_COLOR=1", "LC_ALL=C.UTF-8", ZELTRAN_BINARY}));
    tmux.pipeOutput(dir.path() / "plain.bytes");
    tmux.press("Enter");
    toFirstQuestion(tmux);
    // The same characters in the same places.
    EXPECT_EQ(tmux.screen(), colouredScreen);
    for (const Step& step : oneHorseRace) {
        ASSERT_TRUE(tmux.waitForText(step.prompt)) << "waiting for \"" << step.prompt << "\"\n" << tmux.screen();
        tmux.answer(step.answer);
    }
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 0);
    std::string bytes;
    EXPECT_TRUE(waitUntil([&] {
        bytes = readFile(dir.path() / "plain.bytes");
        return bytes.find(farewell) != std::string::npos;
    }));
    // The results table came too.
    EXPECT_NE(bytes.find("Comments"), std::string::npos);
    EXPECT_FALSE(sendsColour(bytes));
}

// Counted from the moment the program has gone to sleep, so that a loaded
// machine finishing its last frame late counts nothing: asleep, it is not
// woken at all, where a program that polls with a timeout would wake every
// time and one that spins would never sleep.
TEST_F(TerminalRun, IdleAtAQuestionTheProcessDoesNotRun) {
    Tmux& tmux = start(zeltran());
    toFirstQuestion(tmux);
    const pid_t pid = tmux.programPid();
    std::optional<ProcessUsage> before;
    ASSERT_TRUE(pollUntil(
        [&] {
            const std::optional<ProcessUsage> now = processUsage(pid);
            const bool settled = now && before && now->cpuTicks == before->cpuTicks &&
                                 now->voluntarySwitches == before->voluntarySwitches && processAsleep(pid);
            before = now;
            return settled;
        },
        Tmux::defaultTimeout, std::chrono::milliseconds(200)))
        << "the program never went to sleep";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::optional<ProcessUsage> after = processUsage(pid);
    ASSERT_TRUE(before && after);
    // One stray wake-up and the tick it may be charged are allowed.
    EXPECT_LE(after->cpuTicks - before->cpuTicks, 1);
    EXPECT_LE(after->voluntarySwitches - before->voluntarySwitches, 1);
}

// Keys the program cannot use: a letter beyond ASCII in the C locale, bytes
// that are no UTF-8 in a UTF-8 one.
struct UnusableKey {
    const char* name;
    const char* locale;
    const char* bytes;
};

void PrintTo(const UnusableKey& key, std::ostream* out) { *out << key.name; }

class UnusableKeys : public TerminalRun, public testing::WithParamInterface<UnusableKey> {};

TEST_P(UnusableKeys, AreIgnoredAndTheKeysAroundThemKept) {
    Tmux& tmux = start(zeltran(GetParam().locale));
    toFirstQuestion(tmux);
    const std::string bad = GetParam().bytes;
    // Three, then thirty more, each a key press of its own.
    for (int i = 0; i < 33; ++i) {
        tmux.typeBytes(bad);
        std::this_thread::sleep_for(std::chrono::milliseconds(i < 3 ? 200 : 20));
    }
    // A paste: every usable key in it is kept, in order.
    tmux.typeBytes("S" + bad + "A" + bad + bad + "R");
    ASSERT_TRUE(tmux.waitForText(firstQuestion + "SAR")) << tmux.screen();
    tmux.press("Enter");
    ASSERT_TRUE(tmux.waitForText("Date of race being handicapped (mm/dd/yy)? ")) << tmux.screen();
    EXPECT_FALSE(tmux.exitStatus());
}

INSTANTIATE_TEST_SUITE_P(Locales, UnusableKeys,
                         testing::Values(UnusableKey{"AccentInTheCLocale", "C", "\xc3\xa9"},
                                         UnusableKey{"InvalidByteInUtf8", "C.UTF-8", "\xff"},
                                         UnusableKey{"StrayLeadByteInUtf8", "C.UTF-8", "\xc3"}),
                         [](const testing::TestParamInfo<UnusableKey>& tested) { return tested.param.name; });

TEST_F(TerminalRun, TooSmallTerminalShowsANoticeUntilItIsLargeEnough) {
    Tmux& tmux = start(zeltran());
    toFirstQuestion(tmux);
    tmux.type("SA");
    // The keys reach the program before the terminal shrinks.
    ASSERT_TRUE(tmux.waitForText(firstQuestion + "SA")) << tmux.screen();
    tmux.resize(60, 20);
    ASSERT_TRUE(tmux.waitForText("Please make the terminal at least 80 columns by 25 rows.")) << tmux.screen();
    EXPECT_TRUE(tmux.waitForText("It is now 60 columns by 20 rows.")) << tmux.screen();
    // Keys typed at the notice go nowhere. They are the one thing that
    // wakes the program there: once it has woken and slept again, it has
    // read them, before the terminal grows.
    const pid_t pid = tmux.programPid();
    ASSERT_TRUE(pollUntil([&] { return processAsleep(pid); }, Tmux::defaultTimeout));
    const std::optional<ProcessUsage> before = processUsage(pid);
    ASSERT_TRUE(before);
    tmux.type("XYZ");
    ASSERT_TRUE(pollUntil(
        [&] {
            const std::optional<ProcessUsage> now = processUsage(pid);
            return now && now->voluntarySwitches > before->voluntarySwitches && processAsleep(pid);
        },
        Tmux::defaultTimeout));
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.waitForText(firstQuestion + "SA")) << tmux.screen();
    const std::string screen = tmux.screen();
    EXPECT_EQ(screen.find("XYZ"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Please make"), std::string::npos) << screen;
    EXPECT_EQ(row(screen, 1).substr(0, 3), "╔") << screen;
    // The answer goes on where it was.
    tmux.answer("R");
    EXPECT_TRUE(tmux.waitForText("Date of race being handicapped (mm/dd/yy)? ")) << tmux.screen();
    EXPECT_NE(tmux.screen().find(firstQuestion + "SAR"), std::string::npos);
}

TEST_F(TerminalRun, ClosedPaneEndsTheProgram) {
    Tmux& tmux = start(zeltran());
    toFirstQuestion(tmux);
    tmux.type("SA");
    const pid_t pid = tmux.programPid();
    tmux.killPane();
    EXPECT_TRUE(waitUntil([&] { return processGone(pid); })) << "still running";
}

TEST_F(TerminalRun, UnknownTerminalTypeIsOneLineAndStatusOne) {
    Tmux& tmux = start({"env", "TERM=no-such-terminal", ZELTRAN_BINARY});
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    EXPECT_EQ(tmux.exitStatus(), 1);
    EXPECT_NE(tmux.history().find("zeltran: cannot use the terminal type \"no-such-terminal\""), std::string::npos)
        << tmux.history();
}

// A terminal curses cannot draw the screen on is refused before anything
// is sent to it: one line on standard error, status 1, the mode as it was.
TEST_F(TerminalRun, TerminalsThatCannotDrawTheScreenAreLeftUntouched) {
    const std::filesystem::path terminfo = dir.path() / "terminfo";
    writeFile(dir.path() / "entries",
              "zt-hardcopy|prints on paper,\n\thc, cols#80, lines#25, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[2J,\n"
              "zt-nocup|no cursor addressing,\n\tcols#80, lines#25, clear=\\E[H\\E[2J,\n"
              "zt-noclear|no clear screen,\n\tcols#80, lines#25, cup=\\E[%i%p1%d;%p2%dH,\n");
    const bool compiled = runCommand({"tic", "-o", terminfo.string(), (dir.path() / "entries").string()}).status == 0;
    const struct {
        const char* term;
        const char* why;
    } cases[] = {
        {"dumb", "it has no cursor addressing"},
        {"zt-hardcopy", "it is a hard-copy terminal"},
        {"zt-nocup", "it has no cursor addressing"},
        {"zt-noclear", "it cannot clear the screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        if (c.term[0] == 'z' && !compiled) continue;
        const std::string name = c.term;
        Tmux& tmux = start(afterEnter("stty -g >" + name + ".before; \"$@\" 2>" + name + ".err; s=$?; stty -g >" +
                                          name + ".after; echo END; exit $s",
                                      {"env", "TERM=" + name, "TERMINFO=" + terminfo.string(), ZELTRAN_BINARY}));
        const std::filesystem::path bytes = dir.path() / (name + ".bytes");
        tmux.pipeOutput(bytes);
        tmux.press("Enter");
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        EXPECT_EQ(tmux.exitStatus(), 1);
        EXPECT_EQ(readFile(dir.path() / (name + ".err")),
                  "zeltran: cannot draw the screen on the terminal type \"" + name + "\": " + c.why + "\n");
        EXPECT_EQ(readFile(dir.path() / (name + ".after")), readFile(dir.path() / (name + ".before")));
        // Only the shell's echo of Enter and its own line: nothing from the program.
        EXPECT_TRUE(waitUntil([&] { return readFile(bytes).find("END") != std::string::npos; }));
        EXPECT_EQ(readFile(bytes), "\r\nEND\r\n");
    }
}

// Runs the program from a shell in the pane, which records the terminal
// mode before and after it and its exit status.
class ShellRun : public TerminalRun {
protected:
    void SetUp() override {
        TerminalRun::SetUp();
        if (IsSkipped()) return;
        Tmux& tmux = start({"env", "-u", "ENV", "PS1=$ ", "/bin/sh"});
        ASSERT_TRUE(tmux.waitForText("$ ")) << tmux.screen();
        tmux.answer("stty -g >mode.before; sh -c 'echo $$ >pid; exec env " + environment + "LC_ALL=C.UTF-8 " +
                    std::string(ZELTRAN_BINARY) + "'; echo $? >status; stty -g >mode.after; touch done");
        toFirstQuestion(tmux);
        pid = std::stoi(readFile(dir.path() / "pid"));
    }

    // The shell has gone on after the program.
    bool ended() {
        return waitUntil([&] { return std::filesystem::exists(dir.path() / "done"); });
    }
    std::string file(const char* name) { return readFile(dir.path() / name); }

    pid_t pid = 0;
    // More for env to set (or unset) for the program, ending in a blank.
    std::string environment;
};

// The fields of /proc/PID/stat after the command's name: state, parent,
// process group, session, terminal, the terminal's foreground group.
struct ProcessStat {
    char state = '?';
    long group = 0;
    long foreground = -1;
};
ProcessStat processStat(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    ProcessStat result;
    if (end == std::string::npos) return result;
    std::istringstream fields(stat.substr(end + 1));
    long parentPid = 0, session = 0, tty = 0;
    fields >> result.state >> parentPid >> result.group >> session >> tty >> result.foreground;
    return result;
}
bool stopped(pid_t pid) { return processStat(pid).state == 'T' || processStat(pid).state == 't'; }
bool inTheForeground(pid_t pid) { return processStat(pid).group == processStat(pid).foreground; }

// Under a shell that stays to wait for it, the program is not the only
// process of its job: Ctrl-Z stops both, fg continues both. Stopped at
// moments all over its start and its redraws, it comes back every time.
TEST_F(TerminalRun, CtrlZAndFgUnderAWaitingShellComeBackEveryTime) {
    Tmux& tmux = start({"env", "-u", "ENV", "PS1=$ ", "/bin/sh"});
    ASSERT_TRUE(tmux.waitForText("$ ")) << tmux.screen();
    // At real speed, so that the stops fall in the title's timed pauses too.
    tmux.answer("sh -c 'echo $$ >parent; env " + realPauses + " LC_ALL=C.UTF-8 " + std::string(ZELTRAN_BINARY) +
                "; echo'");
    pid_t parent = 0;
    pid_t program = 0;
    ASSERT_TRUE(waitUntil([&] {
        if (parent == 0 && readFile(dir.path() / "parent").ends_with("\n"))
            parent = std::stoi(readFile(dir.path() / "parent"));
        if (parent == 0) return false;
        std::istringstream children(
            readFile("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children"));
        return static_cast<bool>(children >> program);
    }));
    const auto within = std::chrono::seconds(15);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        // From the start, then from the redraw after fg, at moments spread
        // over its first 300 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(trial * 15));
        tmux.press("C-z");
        ASSERT_TRUE(pollUntil([&] { return stopped(parent) && stopped(program) && !inTheForeground(program); }, within))
            << "the job did not stop as one: the shell " << processStat(parent).state << ", the program "
            << processStat(program).state << "\n"
            << tmux.history();
        tmux.answer("fg");
        ASSERT_TRUE(pollUntil(
            [&] {
                return !stopped(program) && tmux.format("#{alternate_on}") == "1" &&
                       tmux.screen().find("Thoroughbred Handicap") != std::string::npos;
            },
            within))
            << "not back after fg: the program " << processStat(program).state << "\n"
            << tmux.screen();
    }
    ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
    tmux.type(" ");
    ASSERT_TRUE(tmux.waitForText(firstQuestion)) << tmux.screen();
    tmux.answer("SAR");
    ASSERT_TRUE(tmux.waitForText("Date of race being handicapped (mm/dd/yy)? ")) << tmux.screen();
    // Ctrl-C ends the waiting shell too.
    tmux.press("C-c");
    EXPECT_TRUE(waitUntil([&] { return processGone(program); })) << tmux.screen();
}

struct Interruption {
    const char* name;
    int signal;       // 0: `key` typed
    const char* key;  // a tmux key name
    const char* status;
};

void PrintTo(const Interruption& interruption, std::ostream* out) { *out << interruption.name; }

class InterruptedRun : public ShellRun, public testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedRun, InTheMiddleOfAnAnswerRestoresTheTerminal) {
    Tmux& tmux = pane();
    tmux.type("SA");
    if (GetParam().signal == 0) {
        tmux.press(GetParam().key);
    } else {
        ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    }
    ASSERT_TRUE(ended()) << tmux.screen();
    EXPECT_EQ(file("status"), GetParam().status);
    EXPECT_EQ(file("mode.after"), file("mode.before"));
    EXPECT_EQ(tmux.format("#{alternate_on},#{cursor_flag},#{keypad_cursor_flag}"), "0,1,0");
}

// Every other signal whose default ends the process, sent at a question:
// the terminal is restored, then the signal ends the program as it would
// have without a handler. env puts every action back to its default first,
// whatever the test runner ignores.
class FatalSignalRun : public ShellRun, public testing::WithParamInterface<int> {
protected:
    FatalSignalRun() { environment = "--default-signal "; }
};

TEST_P(FatalSignalRun, AtAQuestionRestoresTheTerminalAndEndsByTheSignal) {
    Tmux& tmux = pane();
    tmux.type("SA");
    ASSERT_EQ(::kill(pid, GetParam()), 0);
    ASSERT_TRUE(ended()) << tmux.screen();
    EXPECT_EQ(file("status"), std::to_string(128 + GetParam()) + "\n");
    EXPECT_EQ(file("mode.after"), file("mode.before"));
    EXPECT_EQ(tmux.format("#{alternate_on},#{cursor_flag},#{keypad_cursor_flag}"), "0,1,0");
}

// SIGPIPE and SIGXFSZ too: the program's own writes meet them as write
// errors (a file-size limit is a disk fault), but sent from outside they end it.
INSTANTIATE_TEST_SUITE_P(Signals, FatalSignalRun,
                         testing::Values(SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL,
                                         SIGSYS, SIGTRAP, SIGXFSZ, SIGABRT, SIGSTKFLT, SIGPWR, SIGRTMIN, SIGRTMAX),
                         [](const testing::TestParamInfo<int>& tested) {
                             const int sig = tested.param;
                             if (sig >= SIGRTMIN) return "RealTime" + std::to_string(sig - SIGRTMIN);
                             return std::string(sigabbrev_np(sig));
                         });

TEST_F(ShellRun, CtrlZStopsWithTheShellModeAndResumesWithTheScreen) {
    Tmux& tmux = pane();
    tmux.type("SA");
    // Read before the stop: the answer so far is what comes back.
    ASSERT_TRUE(tmux.waitForText(firstQuestion + "SA")) << tmux.screen();
    tmux.press("C-z");
    ASSERT_TRUE(tmux.waitForText("Stopped")) << tmux.screen();
    // The shell goes on with the rest of its line once the job stops.
    ASSERT_TRUE(ended()) << tmux.screen();
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
    std::filesystem::remove(dir.path() / "done");
    tmux.answer("stty -g >mode.stopped; fg; echo $? >status; stty -g >mode.after; touch done");

    ASSERT_TRUE(tmux.waitForText(firstQuestion + "SA")) << tmux.screen();
    EXPECT_EQ(tmux.format("#{alternate_on}"), "1");
    EXPECT_EQ(row(tmux.screen(), 1).substr(0, 3), "╔") << tmux.screen();
    tmux.answer("R");
    ASSERT_TRUE(tmux.waitForText("Date of race being handicapped (mm/dd/yy)? ")) << tmux.screen();
    tmux.press("C-c");
    ASSERT_TRUE(ended()) << tmux.screen();
    EXPECT_EQ(file("status"), "1\n");
    EXPECT_EQ(file("mode.stopped"), file("mode.before"));
    EXPECT_EQ(file("mode.after"), file("mode.before"));
}

// How long the program waits for the silent service: long enough that a
// run which ends at once cannot be mistaken for one that waited it out,
// however loaded the machine.
#ifdef ZELTRAN_TEST_SEAMS
constexpr std::chrono::milliseconds longPrintWait = std::chrono::seconds(60);
#else
constexpr std::chrono::milliseconds longPrintWait = std::chrono::seconds(5);  // the program's own
#endif

class PrintingRun : public ShellRun, public testing::WithParamInterface<Interruption> {
protected:
    PrintingRun() { environment = service.environment + printWait(longPrintWait) + " "; }

    // The one-horse race up to its hard copy, asked for.
    void askForTheHardCopy() {
        Tmux& tmux = pane();
        for (const Step& step : oneHorseRace) {
            ASSERT_TRUE(tmux.waitForText(step.prompt)) << "waiting for \"" << step.prompt << "\"\n" << tmux.screen();
            if (step.prompt.starts_with("Do you want to print")) {
                tmux.answer("y");
                return;
            }
            tmux.answer(step.answer);
        }
    }

    SilentPrintService service{dir.path() / "cups"};
};

// The wait itself is measured on the printer alone; here a short one.
class ShortPrintWait : public PrintingRun {
protected:
    ShortPrintWait() { environment = service.environment + printWait(std::chrono::seconds(1)) + " "; }
};

TEST_F(ShortPrintWait, APrintServiceThatDoesNotAnswerIsSaidSo) {
    askForTheHardCopy();
    Tmux& tmux = pane();
    ASSERT_TRUE(tmux.waitForText("The print service does not answer.  We'll skip printing...")) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("No printer is set up"), std::string::npos) << tmux.screen();
    PaneUser user(tmux);
    user.answer("Do you want to save a file with these results (y/n)? ", "n");
    user.answer("Do you want to handicap another race on this card (y/n)? ", "n");
    ASSERT_TRUE(ended()) << tmux.screen();
    EXPECT_EQ(file("status"), "0\n");
}

// The program waits for the service's answer in a child process; these
// end the run long before that wait is over.
TEST_P(PrintingRun, ASignalWhilePrintingEndsTheRunAtOnce) {
    askForTheHardCopy();
    Tmux& tmux = pane();
    ASSERT_TRUE(waitUntil([&] {
        std::istringstream children(
            readFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
        pid_t child = 0;
        return static_cast<bool>(children >> child);
    })) << "no request to the print service\n"
        << tmux.screen();
    if (GetParam().signal == 0) {
        tmux.press(GetParam().key);
    } else {
        ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    }
    ASSERT_TRUE(pollUntil([&] { return processGone(pid); }, longPrintWait / 2, std::chrono::milliseconds(20)))
        << tmux.screen();
    ASSERT_TRUE(ended()) << tmux.screen();
    EXPECT_EQ(file("status"), GetParam().status);
    EXPECT_EQ(file("mode.after"), file("mode.before"));
    EXPECT_EQ(tmux.format("#{alternate_on},#{cursor_flag},#{keypad_cursor_flag}"), "0,1,0");
}

INSTANTIATE_TEST_SUITE_P(Signals, PrintingRun,
                         testing::Values(Interruption{"CtrlC", 0, "C-c", "1\n"},
                                         Interruption{"Terminate", SIGTERM, nullptr, "1\n"},
                                         Interruption{"HangUp", SIGHUP, nullptr, "1\n"}),
                         [](const testing::TestParamInfo<Interruption>& tested) { return tested.param.name; });

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun,
                         testing::Values(Interruption{"CtrlC", 0, "C-c", "1\n"},
                                         Interruption{"Terminate", SIGTERM, nullptr, "1\n"},
                                         Interruption{"HangUp", SIGHUP, nullptr, "1\n"},
                                         // Fatal: restored from the handler, then the default action,
                                         // whether sent or typed (the kernel's own SIGQUIT).
                                         Interruption{"Quit", SIGQUIT, nullptr, "131\n"},
                                         Interruption{"CtrlBackslash", 0, "C-\\", "131\n"}),
                         [](const testing::TestParamInfo<Interruption>& tested) { return tested.param.name; });

}  // namespace
}  // namespace zeltran::test
