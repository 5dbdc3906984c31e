// zeltran --explain FILE, the built binary on a journal file: the
// explanation on standard output, and a file it cannot read met as
// --report meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "simulated_library.hpp"
#include "support/session.hpp"
#include "support/typed_journal.hpp"
#include "support/worked_cards.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

TEST(ExplainCommand, PrintsTheExplanationOfTheJournal) {
    TempDir dir;  // no ZELTRAN.CFG: the standard settings
    writeFile(dir.path() / "card.journal", journalOf(workedExample));
    // No card library: no chances in the ranking.
    const CommandResult result = runCommand({"env", "XDG_DATA_HOME=" + dir.path().string(), ZELTRAN_BINARY, "--explain",
                                             (dir.path() / "card.journal").string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::filesystem::path expected =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "explain" / "expected" / "worked_example.txt";
    EXPECT_EQ(result.out, readFile(expected));
}

TEST(ExplainCommand, AFileItCannotReadAsReportMeetsIt) {
    TempDir dir;
    const std::string missing = (dir.path() / "no such.journal").string();
    // A library that has a model: with no journal to rank, nothing is fitted
    // and nothing kept in the cache.
    fs::create_directories(dir.path() / "data" / "zeltran");
    simulateLibrary(dir.path() / "data" / "zeltran" / "cards.sqlite", 120);
    const fs::path cache = dir.path() / "cache";
    const auto run = [&](const std::string& mode) {
        return runCommand({"env", "XDG_DATA_HOME=" + (dir.path() / "data").string(), "XDG_CACHE_HOME=" + cache.string(),
                           ZELTRAN_BINARY, mode, missing});
    };
    const CommandResult report = run("--report");
    const CommandResult explained = run("--explain");
    EXPECT_EQ(explained.status, 1);
    EXPECT_EQ(explained.status, report.status);
    EXPECT_EQ(explained.err, report.err);
    EXPECT_EQ(explained.out, "");
    EXPECT_FALSE(fs::exists(cache));
    // The mode needs its file, and goes alone.
    const CommandResult bare = runCommand({ZELTRAN_BINARY, "--explain"});
    EXPECT_EQ(bare.status, 2);
    EXPECT_NE(bare.err.find("\"--explain\" needs a file name"), std::string::npos) << bare.err;
    const CommandResult both = runCommand({ZELTRAN_BINARY, "--explain", missing, "--csv", missing});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--explain goes alone: not with --resume, --report or --csv"), std::string::npos)
        << both.err;
    const CommandResult journal = runCommand({ZELTRAN_BINARY, "--explain", missing, "--no-journal"});
    EXPECT_EQ(journal.status, 2);
    EXPECT_NE(journal.err.find("--explain keeps no journal"), std::string::npos) << journal.err;
}

}  // namespace
}  // namespace zeltran::test
