// The settings and the folder a journal records, on the built binary: a
// journal replayed or resumed beside a ZELTRAN.CFG of other factors gives
// its own figures, a batch mode creates no ZELTRAN.CFG, and a plain
// --resume keeps to the journals started in the folder it is run in.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal_reader.hpp"
#include "journal_answers.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"
#include "support/settings_records.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

// One race of two horses, a sprint, saved to card.zel, then the farewell.
Answers oneRace() {
    Answers a = {"belmont", "06/15/94", "3", "3"};
    add(a, raceHorses(2));
    add(a, {"n", "y", "card", "n"});
    return a;
}

std::size_t answersIn(const fs::path& journal) { return answersTypedIn(journal); }

// The journal of the folder that was not there before, once there is one.
std::vector<fs::path> seen;
fs::path newJournalIn(const fs::path& folder) {
    fs::path found;
    pollUntil(
        [&] {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.path().extension() == ".journal" &&
                    std::find(seen.begin(), seen.end(), entry.path()) == seen.end())
                    found = entry.path();
            return !found.empty();
        },
        Tmux::defaultTimeout);
    seen.push_back(found);
    return found;
}

class JournalSettingsRun : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    }
    std::vector<std::string> zeltran(const fs::path& state, std::vector<std::string> args = {}) {
        std::vector<std::string> command = {"env", "LC_ALL=C.UTF-8", "XDG_STATE_HOME=" + state.string(),
                                            ZELTRAN_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        return command;
    }
    // The notice on resuming stands only during its pause: 1.5 seconds of it are enough to see.
    std::vector<std::string> resume(const fs::path& state, std::vector<std::string> args = {"--resume"}) {
        std::vector<std::string> command = zeltran(state, std::move(args));
        command.insert(command.begin() + 1, pausesDividedBy(2));
        return command;
    }
    // A folder of its own, with a ZELTRAN.CFG when `settings` is not empty.
    fs::path folder(const std::string& name, const std::string& settings) {
        const fs::path path = dir.path() / name;
        fs::create_directories(path);
        if (!settings.empty()) writeFile(path / "ZELTRAN.CFG", settings);
        return path;
    }
    // Types answers from `from` to `to`, each once the one before is in
    // the journal, so that none lands in a moment that drops keys.
    void typeAnswers(Tmux& tmux, const fs::path& journal, const Answers& answers, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            tmux.answer(answers[i]);
            ASSERT_TRUE(pollUntil([&] { return answersIn(journal) == i + 1; }, Tmux::defaultTimeout))
                << "answer " << i << " \"" << answers[i] << "\"\n"
                << tmux.screen();
        }
    }
    // A new run in `where`, its journal in `state`, typed up to `to`; killed
    // there unless it is the whole card.
    fs::path typeCard(const fs::path& where, const fs::path& state, std::size_t to,
                      const Answers& answers = oneRace()) {
        Tmux tmux(zeltran(state), where);
        EXPECT_TRUE(tmux.waitForText("Press any key when you are ready to continue...")) << tmux.screen();
        tmux.type(" ");
        EXPECT_TRUE(tmux.waitForText("Track where race is being run?")) << tmux.screen();
        // The journal is made with the first answer.
        tmux.answer(answers[0]);
        const fs::path journal = newJournalIn(state / "zeltran");
        typeAnswers(tmux, journal, answers, 1, to);
        if (to < answers.size()) {
            EXPECT_EQ(::kill(tmux.programPid(), SIGKILL), 0);
        }
        EXPECT_TRUE(tmux.waitForExit()) << tmux.screen();
        return journal;
    }
    TempDir dir;
};

// Factors that change the PCR of a sprint, and results shown for no time.
const std::string factors120and90 = enabled("120", "90", "0");
const std::string standardFactors = enabled("100", "100", "0");

TEST_F(JournalSettingsRun, AJournalReplayedOrResumedBesideOtherSettingsGivesItsOwnFigures) {
    const fs::path first = folder("first", factors120and90);
    const fs::path journal = typeCard(first, first / "state", oneRace().size());
    ASSERT_TRUE(fs::exists(first / "card.zel"));
    const std::string saved = readFile(first / "card.zel");

    const fs::path other = folder("other", standardFactors);
    const CommandResult report =
        runCommand({"env", "-C", other.string(), ZELTRAN_BINARY, "--report", journal.string()});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, saved);

    // Killed halfway through the second horse, resumed in the other folder.
    const std::size_t stop = 4 + horseFromOtherRace("x").size() + 12;
    const fs::path second = folder("second", factors120and90);
    const fs::path killed = typeCard(second, second / "state", stop);
    {
        Tmux tmux(resume(second / "state", {"--resume", killed.string()}), other);
        ASSERT_TRUE(tmux.waitForText("ZELTRAN.CFG in this folder holds other settings than the journal's."))
            << tmux.screen();
        ASSERT_TRUE(tmux.waitForText("sprint factor 120, route factor 90, pause 0.")) << tmux.screen();
        // Keys typed while the notice stands are not the dialogue's.
        ASSERT_TRUE(
            pollUntil([&] { return tmux.screen().find("ZELTRAN.CFG") == std::string::npos; }, Tmux::defaultTimeout));
        typeAnswers(tmux, killed, oneRace(), stop, oneRace().size());
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        EXPECT_EQ(tmux.exitStatus(), 0);
    }
    ASSERT_TRUE(fs::exists(other / "card.zel"));
    EXPECT_EQ(readFile(other / "card.zel"), saved);
    EXPECT_EQ(readFile(other / "ZELTRAN.CFG"), standardFactors);
}

TEST_F(JournalSettingsRun, NoBatchModeCreatesASettingsFile) {
    const fs::path first = folder("first", factors120and90);
    const fs::path journal = typeCard(first, first / "state", oneRace().size());
    const fs::path bare = folder("bare", "");
    for (const char* mode : {"--report", "--csv", "--explain"}) {
        const CommandResult result = runCommand({"env", "-C", bare.string(), ZELTRAN_BINARY, mode, journal.string()});
        EXPECT_EQ(result.status, 0) << mode << ": " << result.err;
        EXPECT_FALSE(fs::exists(bare / "ZELTRAN.CFG")) << mode;
    }
    // Nor does a run the terminal refuses: it reads the settings as it starts.
    {
        Tmux tmux({"env", "TERM=dumb", "XDG_STATE_HOME=" + (bare / "state").string(), ZELTRAN_BINARY}, bare);
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        EXPECT_EQ(tmux.exitStatus(), 1);
        EXPECT_FALSE(fs::exists(bare / "ZELTRAN.CFG"));
    }
    // A new run still creates it, empty, where it is missing.
    const fs::path fresh = folder("fresh", "");
    Tmux tmux(zeltran(fresh / "state", {"--no-journal"}), fresh);
    ASSERT_TRUE(tmux.waitForText("Press any key when you are ready to continue...")) << tmux.screen();
    EXPECT_TRUE(fs::exists(fresh / "ZELTRAN.CFG"));
    tmux.killPane();
}

TEST_F(JournalSettingsRun, APlainResumeTakesTheNewestUnfinishedJournalStartedInItsFolder) {
    const fs::path state = dir.path() / "state";
    const fs::path b = folder("b", standardFactors);
    const fs::path a = folder("a", standardFactors);
    Answers inB = oneRace();
    inB[0] = "saratoga";
    // Stopped at the race length; then a newer one in folder a.
    const fs::path older = typeCard(b, state, 3, inB);
    const fs::path newer = typeCard(a, state, 3);
    const std::string newerBefore = readFile(newer);

    const CommandResult listed = runCommand({"env", "XDG_STATE_HOME=" + state.string(), ZELTRAN_BINARY, "--journals"});
    EXPECT_EQ(listed.status, 0);
    const std::size_t newerAt =
        listed.out.find(newer.filename().string() + "  BELMONT 06/15/94, 0 races, not finished");
    const std::size_t olderAt =
        listed.out.find(older.filename().string() + "  SARATOGA 06/15/94, 0 races, not finished");
    EXPECT_NE(newerAt, std::string::npos) << listed.out;
    EXPECT_NE(olderAt, std::string::npos) << listed.out;
    EXPECT_LT(newerAt, olderAt) << listed.out;
    EXPECT_NE(listed.out.find(" in " + b.string() + "\n"), std::string::npos) << listed.out;

    {
        Tmux tmux(resume(state), b);
        EXPECT_TRUE(tmux.waitForText("Going on with the card journal " + older.filename().string())) << tmux.screen();
        ASSERT_TRUE(tmux.waitForText("Length of the race being Handicapped?")) << tmux.screen();
        typeAnswers(tmux, older, inB, 3, inB.size());
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        EXPECT_EQ(tmux.exitStatus(), 0);
    }
    EXPECT_EQ(readFile(newer), newerBefore);
    ASSERT_TRUE(fs::exists(b / "card.zel"));
    EXPECT_NE(readFile(b / "card.zel").find("Track:     SARATOGA"), std::string::npos);
    EXPECT_FALSE(fs::exists(a / "card.zel"));

    // Its run came to its end; folder a's is still there to resume, from a.
    const fs::path c = folder("c", "");
    for (const fs::path& where : {b, c}) {
        // Wide enough for the message on one line: no screen is drawn.
        Tmux tmux(zeltran(state, {"--resume"}), where, 200, 25);
        ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
        EXPECT_EQ(tmux.exitStatus(), 1);
        EXPECT_NE(tmux.history().find("zeltran: no card journal to resume in " + (state / "zeltran").string() +
                                      " that was started in this folder (zeltran --journals lists them)"),
                  std::string::npos)
            << tmux.history();
    }
}

TEST(JournalsCommand, GoesAloneAndListsAnEmptyFolderAsEmpty) {
    TempDir dir;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--journals", "--resume"},
                                                 {"--report", "a", "--journals"},
                                                 {"--journals", "--no-journal"},
                                                 {"--journals=x"}}) {
        std::vector<std::string> argv = {ZELTRAN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        const CommandResult result = runCommand(argv);
        EXPECT_EQ(result.status, 2) << args[0];
        EXPECT_TRUE(result.err.starts_with("zeltran: ")) << result.err;
    }
    const CommandResult none =
        runCommand({"env", "XDG_STATE_HOME=" + (dir.path() / "state").string(), ZELTRAN_BINARY, "--journals"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "No card journals in " + (dir.path() / "state" / "zeltran").string() + ".\n");
    EXPECT_FALSE(fs::exists(dir.path() / "state"));
}

}  // namespace
}  // namespace zeltran::test
