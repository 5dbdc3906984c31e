// --pp on the built binary: a card's journal in the state folder and its
// races in the card library, what it says on standard output, and files it
// cannot use, each named with its line, leaving neither journal nor race.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/pp_fixture_card.hpp"
#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

struct PpFolders {
    TempDir dir;
    fs::path state = dir.path() / "state";
    fs::path library = dir.path() / "cards.sqlite";

    CommandResult zeltran(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"env", "XDG_STATE_HOME=" + state.string(), ZELTRAN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return runCommand(argv);
    }
    std::vector<fs::path> journals() const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(state / "zeltran", error)) found.push_back(entry.path());
        return found;
    }
    // The library's rows, without the header.
    std::string exported() const {
        const CommandResult result = zeltran({"--library", library.string(), "--export"});
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out.substr(result.out.find("\r\n") + 2);
    }
};

const std::string cardLines =
    "race 1: 3 horses rated, 1 left out\n"
    "race 1: FIRST TIMER left out: no past race\n"
    "race 2: left out: 1650 yards is no length of the menu\n"
    "race 3: 1 horse rated, 2 left out\n"
    "race 3: NO FRACTION left out: its most recent race has no 4-furlong time\n"
    "race 3: NOWHERE TO RUN left out: no race that can serve for the Ability Time\n";

TEST(PastPerformancesCommand, ACardIntoItsJournalAndTheLibrary) {
    PpFolders f;
    writeFile(f.dir.path() / "AQU0315.DRF", testing::ppFile(testing::fixtureCardLines()));
    const CommandResult result = f.zeltran({"--library", f.library.string(), "--pp", "AQU0315.DRF"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<fs::path> journals = f.journals();
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(result.out, journals[0].string() + "\n" + cardLines);

    // The journal is the card's, as --report reads any; the library holds its races.
    const CommandResult report = f.zeltran({"--report", journals[0].string()});
    EXPECT_EQ(report.status, 0);
    EXPECT_NE(report.out.find("EVEN STEVEN           63   68  +0.2   123    n  n  n   71.4"), std::string::npos)
        << report.out;
    const std::string rows = f.exported();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4) << rows;
    EXPECT_NE(rows.find("AQU,03/15/2024,3,1-1/16 miles,1,ROUTE RUNNER,"), std::string::npos) << rows;
    // The morning lines, before the final odds (none yet) and the mark of
    // a real library; BAD VARIANT has none.
    EXPECT_NE(rows.find(",EVEN STEVEN,"), std::string::npos);
    EXPECT_TRUE(rows.substr(0, rows.find("\r\n")).ends_with(",5.00,,no")) << rows;
    EXPECT_NE(rows.find(",3.50,,no\r\n"), std::string::npos) << rows;

    // Ten races for the totals, and no library: a second journal, nothing more stored.
    const CommandResult ten = f.zeltran({"--no-library", "--pp-races", "10", "--pp", "AQU0315.DRF"});
    EXPECT_EQ(ten.status, 0) << ten.err;
    ASSERT_EQ(f.journals().size(), 2u);
    EXPECT_EQ(f.exported(), rows);
}

TEST(PastPerformancesCommand, FilesItCannotUseLeaveNothing) {
    PpFolders f;
    const std::string good = testing::fixtureCardLines()[4].str();
    const auto withField = [&](int field, const std::string& value) {
        testing::PpLine line = testing::fixtureCardLines()[4];
        return line.number(field, value).str() + "\r\n";
    };
    writeFile(f.dir.path() / "count.DRF", good + "\r\n" + testing::fixtureCardLines()[5].str(1400) + "\r\n");
    writeFile(f.dir.path() / "cut.DRF", good.substr(0, good.size() - 700));
    writeFile(f.dir.path() / "date.DRF", withField(256, "\"20240231\""));
    writeFile(f.dir.path() / "negative.DRF", withField(346, "-8"));
    writeFile(f.dir.path() / "garbage.DRF", std::string("\x7f"
                                                        "ELF\x02\x01\x01\0\0\0",
                                                        11) +
                                                good);
    // 100 MB, nothing but its first line a card's.
    writeFile(f.dir.path() / "huge.DRF", good + "\r\n");
    ASSERT_EQ(::truncate((f.dir.path() / "huge.DRF").c_str(), 100 << 20), 0);

    const CommandResult result =
        f.zeltran({"--library", f.library.string(), "--pp", (f.dir.path() / "count.DRF").string(), "cut.DRF",
                   "date.DRF", "negative.DRF", "garbage.DRF", "huge.DRF", "missing.DRF"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "zeltran: " + (f.dir.path() / "count.DRF").string() +
                  ": line 2: 1400 fields, where a line of this layout has 1435\n"
                  "zeltran: cut.DRF: line 1: the file ends in the middle of this line, after " +
                  std::to_string(std::count(good.begin(), good.end() - 700, ',') + 1) +
                  " of 1435 fields\n"
                  "zeltran: date.DRF: line 1: field 256 is not a date: 20240231\n"
                  "zeltran: negative.DRF: line 1: field 346 is a negative count: -8\n"
                  "zeltran: garbage.DRF: line 1: a byte 0x7F that no text holds: this is no past-performance file\n"
                  "zeltran: huge.DRF: line 2: the file goes on past 32 MB, further than any card\n"
                  "zeltran: missing.DRF: No such file or directory\n");
    EXPECT_TRUE(f.journals().empty());
    EXPECT_EQ(f.exported(), "");

    // The others still go in.
    writeFile(f.dir.path() / "AQU0315.DRF", testing::ppFile(testing::fixtureCardLines()));
    const CommandResult mixed = f.zeltran({"--library", f.library.string(), "--pp", "date.DRF", "AQU0315.DRF"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.err, "zeltran: date.DRF: line 1: field 256 is not a date: 20240231\n");
    ASSERT_EQ(f.journals().size(), 1u);
    EXPECT_EQ(mixed.out, f.journals()[0].string() + "\n" + cardLines);
}

TEST(PastPerformancesCommand, TheOptionsItTakes) {
    PpFolders f;
    const auto refused = [](const std::string& problem) {
        return "zeltran: " + problem + "\nTry \"zeltran --help\" for more information.\n";
    };
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--pp"}, refused("\"--pp\" needs a file name")},
        {{"--pp-races", "0", "--pp", "a"}, refused("\"--pp-races\" needs a number from 1 to 10")},
        {{"--pp-races", "11", "--pp", "a"}, refused("\"--pp-races\" needs a number from 1 to 10")},
        {{"--pp-races=5.0", "--pp", "a"}, refused("\"--pp-races\" needs a number from 1 to 10")},
        {{"--pp-races", "5"}, refused("--pp-races goes with --pp")},
        {{"--pp", "a", "--report", "b"}, refused("--pp goes alone: not with another mode")},
        {{"--pp", "a", "--no-journal"},
         refused("--pp keeps a journal of its own for each card; --journal and --no-journal do not apply")},
    };
    for (const auto& c : cases) {
        const CommandResult result = f.zeltran(c.args);
        EXPECT_EQ(result.status, 2) << c.err;
        EXPECT_EQ(result.err, c.err);
    }
}

}  // namespace
}  // namespace zeltran::test
