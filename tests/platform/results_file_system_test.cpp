#include "platform/results_file_system.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/output_steps.hpp"
#include "output/race_report.hpp"
#include "support/ordinary_user.hpp"
#include "support/session.hpp"
#include "../output/sample_race.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

std::optional<FaultCode> faultOf(const std::string& name, std::string_view bytes) {
    try {
        ResultsFileSystem().append(name, bytes);
        return std::nullopt;
    } catch (const OutputFault& fault) {
        return fault.code;
    }
}

std::string fileReport(int horses) {
    return reportBytes(raceReport(test::mapleDowns(), test::numberedHorses(horses), horses, fileClosingLines));
}

// Earlier contents that do not even end in a line end.
const std::string earlier = "an older report\r\nand a line cut sh";

TEST(ResultsFileSystem, CreatesAMissingFileAndAppendsToAnExistingOne) {
    test::TempDir dir;
    const std::string report = fileReport(2);
    ASSERT_EQ(faultOf("RACES.zel", report), std::nullopt);
    EXPECT_EQ(readFile("RACES.zel"), report);
    ASSERT_EQ(faultOf("RACES.zel", report), std::nullopt);
    EXPECT_EQ(readFile("RACES.zel"), report + report);

    writeFile("OLD.zel", earlier);
    ASSERT_EQ(faultOf("OLD.zel", report), std::nullopt);
    EXPECT_EQ(readFile("OLD.zel"), earlier + report);

    // The name of the empty answer is a hidden file, and allowed.
    ASSERT_EQ(faultOf(".zel", report), std::nullopt);
    EXPECT_EQ(readFile(".zel"), report);
}

TEST(ResultsFileSystem, NamesTheFileSystemRefuses) {
    test::TempDir dir;
    fs::create_directory("RACES.zel");
    writeFile("plain", "x");
    ::mkfifo("pipe.zel", 0644);
    struct Case {
        std::string name;
        FaultCode code;
    };
    const Case cases[] = {
        {"missing/RACES.zel", 76},          // no such folder
        {"plain/RACES.zel", 76},            // a file where a folder should be
        {"RACES.zel", 75},                  // a folder in the way
        {"sub/", 64},                       // no file name at all
        {"", 64},                           //
        {std::string(300, 'x') + ".zel", 64},  // too long
        {"pipe.zel", 75},                   // not a plain file, here with no reader
    };
    for (const Case& c : cases) EXPECT_EQ(faultOf(c.name, "report\r\n"), c.code) << c.name;
    EXPECT_EQ(readFile("plain"), "x");
}

TEST(ResultsFileSystem, AFolderThatCannotBeWrittenIsPermissionDenied) {
    test::TempDir dir;
    fs::create_directory("locked");
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    test::asOrdinaryUser(dir.path(), [&] { EXPECT_EQ(faultOf("locked/RACES.zel", "report\r\n"), 70); });
}

// The file size limit makes the file system refuse the report part-way,
// the way a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(ResultsFileSystem, ADiskFullMidReportLeavesTheFileAsItWas) {
    test::TempDir dir;
    const std::string first = fileReport(2);
    ASSERT_EQ(faultOf("RACES.zel", first), std::nullopt);
    const std::string before = readFile("RACES.zel");
    const std::string report = fileReport(15);
    std::optional<FaultCode> fault;
    {
        const FileSizeLimit limit(before.size() + report.size() / 2);
        fault = faultOf("RACES.zel", report);
    }
    EXPECT_EQ(fault, 61);
    EXPECT_EQ(readFile("RACES.zel"), before);
    // With room again the same report goes in whole.
    ASSERT_EQ(faultOf("RACES.zel", report), std::nullopt);
    EXPECT_EQ(readFile("RACES.zel"), before + report);
}

TEST(ResultsFileSystem, FaultCodesOfTheOperatingSystemsErrors) {
    const std::pair<int, FaultCode> cases[] = {
        {ENOENT, 76}, {ENOTDIR, 76}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70},  {ENAMETOOLONG, 64},
        {EINVAL, 64}, {EISDIR, 75},  {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EIO, 57},
        {EMFILE, 57}, {ENFILE, 57},  {EBUSY, 57},  {ENXIO, 75},
    };
    for (const auto& [error, code] : cases) EXPECT_EQ(resultsFileFaultCode(error), code) << error;
}

// The save dialogue on the real file system.
struct SaveDialogue {
    test::TempDir dir;
    test::Session s;
    ResultsFileSystem files;
    Console console{Devices{s.display, s.keys, s.clock, s.printer, files}};
    RaceCard card = test::mapleDowns();
    HorseTable table = test::workedExampleTable();
    ResultsLayout layout{2, 18};
    OutputFaultCounts counts;

    bool offer() {
        return s.run([&] { offerResultsFile(console, card, table, layout, counts); });
    }
};

TEST(ResultsFileSystem, ANameInAMissingFolderIsAskedAgain) {
    SaveDialogue d;
    d.s.answer("y").answer("nowhere/RACES").answer("RACES");
    ASSERT_TRUE(d.offer());
    EXPECT_EQ(d.counts.fileFaultCount, 1);
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_EQ(readFile("RACES.zel"), reportBytes(raceReport(d.card, d.table, 2, fileClosingLines)));
    bool shown = false;
    for (const Screen& frame : d.s.display.frames())
        for (int r = 1; r <= Screen::rows; ++r)
            shown = shown || frame.rowText(r).starts_with(
                                 "           The file name or path given is bad or incorrect.  Try again...");
    EXPECT_TRUE(shown);
    EXPECT_EQ(d.console.screen().rowText(18).substr(0, 52), "           What file name do you want to use? RACES ");
}

TEST(ResultsFileSystem, AnExistingResultsFileKeepsItsContents) {
    SaveDialogue d;
    writeFile("RACES.zel", earlier);
    d.s.answer("y").answer("RACES").answer("y").answer("RACES");
    ASSERT_TRUE(d.offer());
    ASSERT_TRUE(d.offer());
    const std::string report = reportBytes(raceReport(d.card, d.table, 2, fileClosingLines));
    EXPECT_EQ(readFile("RACES.zel"), earlier + report + report);
}

}  // namespace
}  // namespace zeltran
