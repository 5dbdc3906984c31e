// The command line read through the mode table: the refusal each line gets,
// the mode and values a line that is taken gives, and the usage text.
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mode_table.hpp"

namespace zeltran {
namespace {

CommandLine read(std::vector<std::string> args) {
    args.insert(args.begin(), "zeltran");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return readCommandLine(static_cast<int>(args.size()), argv.data());
}

std::string shown(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += "\"" + arg + "\" ";
    return text;
}

const std::string oneAtATimeLibrary =
    "--import, --export, --results and --import-results are used one at a time, and not with another mode";
const std::string goWithStats = "--track, --since, --until, --sprints, --routes and --model go with --stats";

// Every refusal, and where a line has two faults, the one it is refused for.
TEST(ModeTable, EachLineGetsItsRefusal) {
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        // Two modes: the words of the family first in the order.
        {{"--resume", "--report", "a"}, "--resume, --report and --csv are used one at a time"},
        {{"--csv", "a", "--explain", "b"}, "--explain goes alone: not with --resume, --report or --csv"},
        {{"--explain", "b", "--export"}, oneAtATimeLibrary},
        {{"--import", "a", "--import-results", "b"}, oneAtATimeLibrary},
        {{"--export", "--card", "j"}, "--stats, --odds and --card are used one at a time, and not with another mode"},
        {{"--stats", "--pp", "f"}, "--pp goes alone: not with another mode"},
        {{"--pp", "f", "--journals"}, "--journals goes alone: it lists the journals and runs none"},
        {{"--journals", "--journal", "a"}, "--journals goes alone: it lists the journals and runs none"},
        // ...before two settings that do not go together.
        {{"--journals", "--journal", "a", "--no-journal"},
         "--journals goes alone: it lists the journals and runs none"},
        // The journal and the library, each mode in its own words.
        {{"--journal", "a", "--no-journal"}, "--journal and --no-journal do not go together"},
        {{"--report", "r", "--journal", "a", "--no-journal"}, "--journal and --no-journal do not go together"},
        {{"--report", "r", "--no-journal"}, "--report and --csv keep no journal"},
        {{"--explain", "r", "--journal", "a"}, "--explain keeps no journal"},
        {{"--export", "--no-journal"}, "--import, --export, --results and --import-results keep no journal"},
        {{"--odds", "j", "--journal", "a"}, "--stats, --odds and --card keep no journal"},
        {{"--pp", "f", "--no-journal"},
         "--pp keeps a journal of its own for each card; --journal and --no-journal do not apply"},
        {{"--library", "x", "--no-library"}, "--library and --no-library do not go together"},
        {{"--csv", "c", "--library", "x"}, "--report, --csv and --journals use no card library"},
        {{"--journals", "--no-library"}, "--report, --csv and --journals use no card library"},
        {{"--stats", "--no-library"}, "--stats, --odds and --card read the card library; --no-library does not apply"},
        {{"--results", "--no-library"},
         "--import, --export, --results and --import-results work on the card library; --no-library does not apply"},
        // --resume keeps the journal it replays, after the library's faults.
        {{"--resume", "--journal", "a"}, "--resume goes on in the journal it replays; --journal does not apply"},
        {{"--resume", "--no-journal"}, "--resume goes on in the journal it replays; --no-journal does not apply"},
        {{"--resume", "--journal", "a", "--library", "x", "--no-library"},
         "--library and --no-library do not go together"},
        // The settings of one mode, then their values.
        {{"--csv"}, "\"--csv\" needs a file name"},
        {{"--card", "j", "--csv"}, "\"--csv\" needs a file name"},
        {{"--odds", "j", "--model"}, goWithStats},
        {{"--track", "SA"}, goWithStats},
        {{"--report", "r", "--since", "13/40/94", "--sprints"}, goWithStats},
        {{"--stats", "--sprints", "--routes"}, "--sprints and --routes do not go together"},
        {{"--stats", "--since", "13/40/94", "--sprints", "--routes"}, "--sprints and --routes do not go together"},
        {{"--stats", "--since", "13/40/94"}, "\"--since\" needs a date mm/dd/yy"},
        {{"--stats", "--until", "08/15"}, "\"--until\" needs a date mm/dd/yy"},
        {{"--stats", "--since", "08/16/94", "--until", "08/15/94"},
         "--since 08/16/1994 is after --until 08/15/1994: no race could be taken"},
        {{"--stats", "--since", "08/16/94", "--until", "08/15/94", "--pp-races", "3"},
         "--since 08/16/1994 is after --until 08/15/1994: no race could be taken"},
        {{"--stats", "--pp-races", "3"}, "--pp-races goes with --pp"},
        {{"--pp", "f", "--pp-races", "11"}, "\"--pp-races\" needs a number from 1 to 10"},
        {{"--pp", "f", "--pp-races", "+3"}, "\"--pp-races\" needs a number from 1 to 10"},
        {{"--stats", "--edge", "0.2"}, "--edge goes with --odds and --card"},
        {{"--csv", "c", "--edge", "0.2"}, "--edge goes with --odds and --card"},
        {{"--report", "r", "--tote", "t"}, "--tote goes with --odds and --card"},
        {{"--odds", "j", "--edge", "-0.1"}, "\"--edge\" needs an edge from 0 to 10, such as 0.2"},
        {{"--odds", "j", "--edge", "10.5"}, "\"--edge\" needs an edge from 0 to 10, such as 0.2"},
        {{"--card", "j", "--edge", "1e-1"}, "\"--edge\" needs an edge from 0 to 10, such as 0.2"},
        {{"--card", "j", "--edge", "0.1.2"}, "\"--edge\" needs an edge from 0 to 10, such as 0.2"},
        {{"--odds", "j", "--edge", "."}, "\"--edge\" needs an edge from 0 to 10, such as 0.2"},
        {{"--odds", "j", "--edge", "20%"}, "\"--edge\" needs an edge from 0 to 10, such as 0.2"},
        {{"--odds", "j", "--edge", "nan"}, "\"--edge\" needs an edge from 0 to 10, such as 0.2"},
        {{"--odds", "j", "--edge", ""}, "\"--edge\" needs an edge from 0 to 10, such as 0.2"},
        {{"--odds", "j", "--edge", "0.3", "--edge", "0.2"}, "--edge is given twice: give it once"},
        // What the reading itself finds comes first.
        {{"--stats", "--track", "SA", "--track", "AQU"}, "--track is given twice: give it once"},
        {{"--stats", "--pp", "f", "--track"}, "\"--track\" needs a track's name"},
        {{"--pp-races", "--pp", "f"}, "\"--pp-races\" needs a number from 1 to 10"},
        {{"--journals", "x"}, "unknown argument \"x\""},
        {{"--version", "--track", "SA"}, goWithStats},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.args));
        EXPECT_EQ(read(c.args).problem, c.problem);
    }
}

// A line that is taken: its mode and what goes with it.
TEST(ModeTable, ALineTakenGivesItsModeAndValues) {
    const CommandLine run = read({"--journal", "j", "--library", "x"});
    EXPECT_EQ(run.problem, "");
    EXPECT_EQ(run.mode, &modeEntries().front());
    EXPECT_EQ(run.journal, "j");
    EXPECT_EQ(run.library, "x");

    // --csv with a file is a mode; without one, the CSV of --stats or --odds.
    const CommandLine csv = read({"--csv=c"});
    ASSERT_NE(csv.mode->name, nullptr);
    EXPECT_EQ(std::string(csv.mode->name), "csv");
    EXPECT_EQ(csv.file, "c");
    const CommandLine odds = read({"--csv", "--odds", "j"});
    EXPECT_EQ(std::string(odds.mode->name), "odds");
    EXPECT_EQ(odds.file, "j");
    EXPECT_TRUE(odds.csvOut);

    const CommandLine stats = read({"--stats", "--track=SA", "--since", "08/15/94", "--routes", "--model"});
    EXPECT_EQ(stats.problem, "");
    EXPECT_EQ(stats.track, "SA");
    EXPECT_EQ(stats.since, "08/15/94");
    EXPECT_TRUE(stats.routes && stats.model && !stats.sprints && !stats.csvOut);

    const CommandLine pp = read({"--pp", "a", "b", "--pp-races", "3", "--no-library", "c"});
    EXPECT_EQ(std::string(pp.mode->name), "pp");
    EXPECT_EQ(pp.files, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(pp.ppRaces, 3);
    EXPECT_TRUE(pp.noLibrary);

    EXPECT_EQ(read({"--pp", "a"}).ppRaces, pastperf::defaultPcrRaces);
    // An overlay's least edge, read as a decimal; none given leaves the default to the mode.
    for (const auto& [given, edge] : {std::pair{"0.25", 0.25}, std::pair{".5", 0.5}, std::pair{"0", 0.0},
                                      std::pair{"10", 10.0}, std::pair{"3.", 3.0}}) {
        const CommandLine line = read({"--odds", "j", "--edge", given});
        EXPECT_EQ(line.problem, "") << given;
        EXPECT_EQ(line.edge, edge) << given;
    }
    EXPECT_EQ(read({"--card", "j", "--edge=0.1", "--tote", "t"}).edge, 0.1);
    EXPECT_FALSE(read({"--odds", "j"}).edge);
    EXPECT_EQ(read({"--resume"}).file, "");
    EXPECT_EQ(read({"--resume", "--library", "x"}).problem, "");

    // --help wins over a refused line, a refused line over --version, and
    // --version over a mode.
    EXPECT_EQ(std::string(read({"--report", "--help"}).mode->name), "help");
    EXPECT_EQ(read({"--report", "--help"}).problem, "");
    EXPECT_EQ(read({"--version", "--report"}).problem, "\"--report\" needs a file name");
    EXPECT_EQ(std::string(read({"--report", "r", "-V"}).mode->name), "version");
}

// Every mode is run through the table: --report with its runner, and so on.
TEST(ModeTable, EveryOptionOfTheTableIsReadAsItself) {
    for (const ModeEntry& mode : modeEntries()) {
        if (mode.name == nullptr) continue;
        std::vector<std::string> args = {"--" + std::string(mode.name)};
        if (mode.value == Value::required || mode.name == std::string("csv")) args.push_back("f");
        SCOPED_TRACE(shown(args));
        const CommandLine line = read(args);
        EXPECT_EQ(line.problem, "");
        EXPECT_EQ(line.mode, &mode);
    }
}

// The usage lines made from the table, and the help below them, as they
// have always read.
TEST(ModeTable, TheUsageTextIsAsItWas) {
    std::ifstream file(std::string(ZELTRAN_GOLDEN_DIR) + "/usage.txt", std::ios::binary);
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(usageText(), golden.str());
}

}  // namespace
}  // namespace zeltran
