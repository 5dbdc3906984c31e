/*
 * Runs report saving against a real file system, with TempDir's folder as the working directory,
 * so that the relative names in the tests land there. Most tests build a report's bytes, append
 * them, and then compare both the fault code and the whole file, since a failed save must leave
 * the earlier contents as they were. A second open file holding the lock stands for another run,
 * and a file size limit stands for a full disk. The last tests go through the save dialogue, from
 * typed answers to the bytes in the file.
 */
#include "platform/results_file_system.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <chrono>
#include <thread>

#include "../table/sample_race.hpp"
#include "output/output_steps.hpp"
#include "support/disk_faults.hpp"
#include "support/file_size_limit.hpp"
#include "support/ordinary_user.hpp"
#include "support/session.hpp"
#include "table/race_report.hpp"
#include "table/results_table.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::isDiskFault;
using test::readFile;
using test::writeFile;

// Turns the outcome of a save into a value that tests can compare: nullopt when append returns,
// the code when it throws an OutputFault. Another type of exception is not caught here and fails
// the calling test.
std::optional<FaultCode> faultOf(const std::string& name, std::string_view bytes) {
    try {
        ResultsFileSystem().append(name, bytes);
        return std::nullopt;
    } catch (const OutputFault& fault) {
        return fault.code;
    }
}

// The number of horses sets the length of the report: tests take 2 or 3 for a short one, and 15
// where a limit has to fall in the middle of it.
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
    // Two copies back to back: the second save neither replaces the first nor puts anything
    // between them.
    EXPECT_EQ(readFile("RACES.zel"), report + report);

    writeFile("OLD.zel", earlier);
    ASSERT_EQ(faultOf("OLD.zel", report), std::nullopt);
    // The report starts right after the cut line; no line end is added to complete the older text.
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
    // Each name goes with the code its refusal must give. The long name has 304 bytes, beyond the
    // 255 that common file systems allow. Opening a pipe for writing normally blocks until a
    // reader comes, so that case would hang here if the save opened it in the plain way.
    struct Case {
        std::string name;
        FaultCode code;
    };
    const Case cases[] = {
        {"missing/RACES.zel", 76},             // no such folder
        {"plain/RACES.zel", 76},               // a file where a folder should be
        {"RACES.zel", 75},                     // a folder in the way
        {"sub/", 64},                          // no file name at all
        {"", 64},                              //
        {std::string(300, 'x') + ".zel", 64},  // too long
        {"pipe.zel", 75},                      // not a plain file, here with no reader
    };
    for (const Case& c : cases) EXPECT_EQ(faultOf(c.name, "report\r\n"), c.code) << c.name;
    // The save under "plain/" took this file for a folder, and must not have changed it.
    EXPECT_EQ(readFile("plain"), "x");
}

TEST(ResultsFileSystem, AFolderThatCannotBeWrittenIsPermissionDenied) {
    test::TempDir dir;
    fs::create_directory("locked");
    // Read and search permission for everyone, write for nobody: the path resolves, but no entry
    // can be created in it.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root passes over permission bits, so the save has to run as a user whom they bind.
    test::asOrdinaryUser(dir.path(), [&] { EXPECT_EQ(faultOf("locked/RACES.zel", "report\r\n"), 70); });
}

TEST(ResultsFileSystem, ADiskFullMidReportLeavesTheFileAsItWas) {
    test::TempDir dir;
    const std::string first = fileReport(2);
    ASSERT_EQ(faultOf("RACES.zel", first), std::nullopt);
    const std::string before = readFile("RACES.zel");
    const std::string report = fileReport(15);
    std::optional<FaultCode> fault;
    {
        // The limit lies half a report past the present end, so that part of the report fits
        // before the write fails. With 1000 bytes there and a report of 3000, writing stops at
        // 2500 and the file must go back to 1000. The block ends the limit before the save is
        // tried again.
        const test::FileSizeLimit limit(before.size() + report.size() / 2);
        fault = faultOf("RACES.zel", report);
    }
    EXPECT_EQ(fault, 61);
    EXPECT_EQ(readFile("RACES.zel"), before);
    // With room again the same report goes in whole.
    ASSERT_EQ(faultOf("RACES.zel", report), std::nullopt);
    EXPECT_EQ(readFile("RACES.zel"), before + report);
}

TEST(ResultsFileSystem, AFailedSaveLeavesNoFileThatWasNotThere) {
    test::TempDir dir;
    // After a failed save both files would be 0 bytes long if merely cut back. Only the one the
    // save itself created may be removed, so the save has to know whether the file was there
    // before it.
    writeFile("EMPTY.zel", "");
    const std::string report = fileReport(15);
    {
        const test::FileSizeLimit limit(report.size() / 2);
        EXPECT_EQ(faultOf("NEW.zel", report), 61);
        EXPECT_EQ(faultOf("EMPTY.zel", report), 61);
    }
    EXPECT_FALSE(fs::exists("NEW.zel"));
    ASSERT_TRUE(fs::exists("EMPTY.zel"));
    EXPECT_EQ(readFile("EMPTY.zel"), "");
}

// Another run in the middle of its own append: it holds the file open and
// locked, as every save does while it writes.
class OtherRun {
public:
    // flock belongs to the open file, not to the process, so this lock also holds off a save in
    // the same process that opens the file for itself.
    explicit OtherRun(const std::string& name) : fd_(::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    ~OtherRun() { finish(); }
    int fd() const { return fd_; }
    void write(const std::string& bytes) { EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Closing the last descriptor of the open file releases the lock. Setting fd_ to -1 makes a
    // second call harmless, which the destructor relies on after a test has called this itself.
    void finish() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The save in a process of its own, so that a file size limit that makes
// it fail holds for it alone; its fault code, or 0. It must not share the
// other run's open file, which holds the lock.
pid_t saveInAChild(const std::string& name, const std::string& report, std::optional<rlim_t> sizeLimit,
                   const OtherRun& other) {
    const pid_t pid = ::fork();
    // Only the parent returns from here. The child goes on below and leaves through _exit, so it
    // never runs the rest of the test.
    if (pid != 0) return pid;
    ::close(other.fd());
    // Declared outside the if, so that the limit is still in force while the save runs.
    std::optional<test::FileSizeLimit> limit;
    if (sizeLimit) limit.emplace(*sizeLimit);
    // The code travels as the exit status, which holds 0 to 255; the codes expected here fit.
    // _exit skips the destructors and exit handlers copied from the parent, so the child does not
    // remove the parent's folder or report test results.
    const std::optional<FaultCode> fault = faultOf(name, report);
    ::_exit(fault ? *fault : 0);
}

// Waits for the child to end, so the file can be read afterwards. A child killed by a signal gives
// -1, which matches neither success nor a fault code.
int exitCodeOf(pid_t pid) {
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ResultsFileSystem, TwoRunsSavingToOneFileTakeTurns) {
    const struct {
        const char* name;
        bool secondFails;
    } cases[] = {{"both saved", false}, {"the second fails on a full disk", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        writeFile("RACES.zel", earlier);
        const std::string first = fileReport(3);
        const std::string second = fileReport(15);
        OtherRun other("RACES.zel");
        // The lock is held with half a report written. A save that did not wait would put its own
        // report between the two halves.
        other.write(first.substr(0, first.size() / 2));
        // The limit counts the whole first report, because that will be in the file when the
        // second save gets its turn. With 34 bytes of older text, 400 of the first report and 1000
        // of the second, it is 934, halfway through the second.
        const std::optional<rlim_t> limit =
            c.secondFails ? std::optional<rlim_t>(earlier.size() + first.size() + second.size() / 2) : std::nullopt;
        const pid_t save = saveInAChild("RACES.zel", second, limit, other);
        // Time for the second save to come to the file: it must wait there.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.write(first.substr(first.size() / 2));
        other.finish();
        EXPECT_EQ(exitCodeOf(save), c.secondFails ? 61 : 0);
        // The failing save must cut the file back to its length once the lock was won. A length
        // taken before the wait would cut off the second half of the first report.
        EXPECT_EQ(readFile("RACES.zel"), earlier + first + (c.secondFails ? "" : second));
    }
}

TEST(ResultsFileSystem, AFileHeldTooLongByAnotherRunIsADeviceFault) {
    test::TempDir dir;
    writeFile("RACES.zel", earlier);
    OtherRun other("RACES.zel");
    try {
        // The argument is the longest wait for the lock, kept short here because the other run
        // does not let go during the test.
        ResultsFileSystem(std::chrono::milliseconds(200)).append("RACES.zel", fileReport(2));
        ADD_FAILURE() << "saved into a file another run holds";
    } catch (const OutputFault& fault) {
        EXPECT_EQ(fault.code, 57);
        EXPECT_TRUE(isDiskFault(fault.code));
    }
    EXPECT_EQ(readFile("RACES.zel"), earlier);
}

// The wait for the lock watches the signal pipe: a signal that ends the run
// ends it there, with nothing saved, and one that does not (a resize) only
// wakes it.
TEST(ResultsFileSystem, ASignalWhileASaveWaitsForTheLockIsActedOnAtOnce) {
    // A type of its own, so that catching it shows that what the handler threw came out through
    // append unchanged.
    struct Ended {};
    test::TempDir dir;
    writeFile("RACES.zel", earlier);
    OtherRun other("RACES.zel");
    int wake[2];
    // The handler reads until the pipe is empty; without O_NONBLOCK its last read would block for
    // good.
    ASSERT_EQ(::pipe2(wake, O_CLOEXEC | O_NONBLOCK), 0);
    for (const bool ending : {true, false}) {
        SCOPED_TRACE(ending ? "Ctrl-C" : "a resize");
        // With an hour to wait, only the signal can end the first case promptly. In the second the
        // wait must go on after the wake at about 50 ms and run out at about 300 ms.
        ResultsFileSystem files(ending ? std::chrono::hours(1) : std::chrono::milliseconds(300));
        int woken = 0;
        // The handler has to drain the pipe: a byte left in it would keep it readable and wake the
        // wait again, and woken would pass 1.
        files.onSignal(wake[0], [&] {
            char byte = 0;
            while (::read(wake[0], &byte, 1) > 0) {}
            ++woken;
            if (ending) throw Ended{};
        });
        // Plays the part of a signal handler. The byte written is the terminating zero of the
        // empty literal; its value does not matter.
        std::thread signal([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(::write(wake[1], "", 1), 1);
        });
        if (ending) {
            EXPECT_THROW(files.append("RACES.zel", fileReport(2)), Ended);
        } else {
            EXPECT_THROW(files.append("RACES.zel", fileReport(2)), OutputFault);
        }
        // Joined on every path through the loop, since destroying a thread that is still joinable
        // ends the program.
        signal.join();
        EXPECT_EQ(woken, 1);
        EXPECT_EQ(readFile("RACES.zel"), earlier);
    }
    ::close(wake[0]);
    ::close(wake[1]);
}

// A save a stopped run may have made: made again only when the file does
// not end with exactly its report.
TEST(ResultsFileSystem, ASaveThatMayBeThereIsMadeUnlessTheFileEndsWithIt) {
    const std::string report = fileReport(2);
    // wrote is both the expected return value and whether the report is added. The near misses
    // matter most: a report followed by another one is no longer at the end, and one lacking its
    // first or last byte is not a whole report, so each is saved again.
    const struct {
        const char* name;
        std::optional<std::string> before;
        bool wrote;
    } cases[] = {
        {"missing", std::nullopt, true},
        {"empty", "", true},
        {"the report alone", report, false},
        {"the report last", earlier + report, false},
        {"another report after it", report + fileReport(3), true},
        {"all of it but its first byte", report.substr(1), true},
        {"all of it but its last byte", earlier + report.substr(0, report.size() - 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (c.before) writeFile("RACES.zel", *c.before);
        EXPECT_EQ(ResultsFileSystem().appendUnlessAtEnd("RACES.zel", report), c.wrote);
        // Worked for "empty": "" plus the report. For "the report last": the older text and one
        // report, with nothing added.
        EXPECT_EQ(readFile("RACES.zel"), c.before.value_or("") + (c.wrote ? report : ""));
    }
}

TEST(ResultsFileSystem, TheEndOfTheFileIsReadOnceAnotherRunsSaveIsDone) {
    test::TempDir dir;
    writeFile("RACES.zel", earlier);
    const std::string report = fileReport(2);
    std::optional<bool> wrote;
    {
        OtherRun other("RACES.zel");
        // wrote is set on this thread and read only after join, which makes the read well ordered.
        // It starts out empty, so a save that never returned a value cannot pass for false.
        std::thread save([&] { wrote = ResultsFileSystem().appendUnlessAtEnd("RACES.zel", report); });
        // Time for the save to come to the file: it must wait there.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The other run writes the very report that the waiting save brings. Had the save looked
        // at the end before it got the lock, it would have seen the older text and added a second
        // copy.
        other.write(report);
        other.finish();
        save.join();
    }
    EXPECT_EQ(wrote, false);
    EXPECT_EQ(readFile("RACES.zel"), earlier + report);

    // Held too long: the same fault as any save, and nothing written.
    OtherRun other("RACES.zel");
    try {
        ResultsFileSystem(std::chrono::milliseconds(200)).appendUnlessAtEnd("RACES.zel", fileReport(3));
        ADD_FAILURE() << "saved into a file another run holds";
    } catch (const OutputFault& fault) {
        EXPECT_EQ(fault.code, 57);
    }
    EXPECT_EQ(readFile("RACES.zel"), earlier + report);
}

TEST(ResultsFileSystem, FaultCodesOfTheOperatingSystemsErrors) {
    // EDQUOT and EFBIG share the code of ENOSPC, which is why a file size limit can stand for a
    // full disk in the tests above. ENXIO is what a non-blocking open for writing gives on a pipe
    // without a reader, hence the code of something in the way.
    const std::pair<int, FaultCode> cases[] = {
        {ENOENT, 76}, {ENOTDIR, 76}, {EACCES, 70}, {EPERM, 70},  {EROFS, 70}, {ENAMETOOLONG, 64},
        {EINVAL, 64}, {EISDIR, 75},  {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EIO, 57},
        {EMFILE, 57}, {ENFILE, 57},  {EBUSY, 57},  {ENXIO, 75},
    };
    for (const auto& [error, code] : cases) EXPECT_EQ(resultsFileFaultCode(error), code) << error;
}

// The save dialogue on the real file system.
struct SaveDialogue {
    // Members are built in the order they are declared: the folder comes before all that may touch
    // files, and s and files come before the console that is given them.
    test::TempDir dir;
    test::Session s;
    ResultsFileSystem files;
    CardConsole console{Devices{s.display, s.keys, s.clock, s.printer, files, s.settingsFile}};
    RaceCard card = test::mapleDowns();
    HorseTable table = test::workedExampleTable();
    ResultsLayout layout{2, 18};
    // Kept from one offer to the next, so faults add up over the whole dialogue.
    OutputFaultCounts counts;

    bool offer() {
        return s.run([&] { offerResultsFile(console, card, table, layout, counts); });
    }
};

// HOME for the length of a test, or unset.
class HomeFolder {
public:
    explicit HomeFolder(const char* home) {
        // Copied into a string at once, because a later setenv may invalidate the pointer getenv
        // gave.
        if (const char* old = std::getenv("HOME")) previous_ = old;
        if (home)
            ::setenv("HOME", home, 1);
        else
            ::unsetenv("HOME");
    }
    ~HomeFolder() {
        if (previous_)
            ::setenv("HOME", previous_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

private:
    // Empty when HOME was unset, which the destructor restores as unset rather than as an empty
    // value.
    std::optional<std::string> previous_;
};

TEST(ResultsFileSystem, ALeadingTildeSlashIsTheHomeFolderAndNothingElseIsRead) {
    const struct {
        const char* home;  // nullptr: unset
        const char* name;
        const char* savedAs;  // under the working directory
    } cases[] = {
        {"home", "~/races/card.zel", "home/races/card.zel"},
        {"home/", "~/races/card.zel", "home/races/card.zel"},
        {"home", "~/card.zel", "home/card.zel"},
        // Taken as typed: a folder named "~" in the working directory.
        {nullptr, "~/card.zel", "~/card.zel"},
        {"", "~/card.zel", "~/card.zel"},
        {"home", "~card.zel", "~card.zel"},
        {"home", "races/~/card.zel", "races/~/card.zel"},
        {"home", "$HOME/card.zel", "$HOME/card.zel"},
    };
    const std::string report = fileReport(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // Every folder that any case could lead to exists in each case, so a name expanded wrongly
        // is saved in the wrong place and shows as such, instead of failing for want of a folder.
        for (const char* folder : {"home/races", "~", "races/~", "$HOME"}) fs::create_directories(folder);
        const std::string home = c.home ? (dir.path() / c.home).string() : "";
        // Three states are kept apart: nullptr unsets HOME, "" sets it empty, and anything else
        // becomes a full path under the test folder. For "home/" the path keeps its trailing
        // slash.
        const HomeFolder homeFolder(c.home == nullptr ? nullptr : *c.home ? home.c_str() : "");
        ASSERT_EQ(faultOf(c.name, report), std::nullopt);
        EXPECT_EQ(readFile(c.savedAs), report);
    }
    // No home folder to be had: a name under "~" alone is a missing folder.
    test::TempDir dir;
    // This fresh folder has no "~" in it, so the name taken as typed leads into a missing folder.
    const HomeFolder homeFolder(nullptr);
    EXPECT_EQ(faultOf("~/card.zel", report), 76);
}

TEST(ResultsFileSystem, ANameInAMissingFolderIsAskedAgain) {
    SaveDialogue d;
    // Yes to the offer, a name that fails, then the name given when the question comes again. The
    // extension is added to the typed name.
    d.s.answer("y").answer("nowhere/RACES").answer("RACES");
    ASSERT_TRUE(d.offer());
    EXPECT_EQ(d.counts.fileFaultCount, 1);
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_EQ(readFile("RACES.zel"), reportBytes(raceReport(d.card, d.table, 2, fileClosingLines)));
    // The message need not still be on the screen at the end, so all recorded frames are searched
    // for it.
    bool shown = false;
    for (const Screen& frame : d.s.display.frames())
        for (int r = 1; r <= Screen::rows; ++r)
            shown = shown || frame.rowText(r).starts_with(
                                 "           The file name or path given is bad or incorrect.  Try again...");
    EXPECT_TRUE(shown);
    // 52 columns are 11 blanks, the question's 34, a blank, the 5 of RACES and a blank. That last
    // blank shows that nothing of the longer first answer follows the name.
    EXPECT_EQ(d.console.screen().rowText(18).substr(0, 52), "           What file name do you want to use? RACES ");
}

TEST(ResultsFileSystem, AnExistingResultsFileKeepsItsContents) {
    SaveDialogue d;
    writeFile("RACES.zel", earlier);
    // Answers for both offers are queued beforehand, two for each.
    d.s.answer("y").answer("RACES").answer("y").answer("RACES");
    ASSERT_TRUE(d.offer());
    ASSERT_TRUE(d.offer());
    const std::string report = reportBytes(raceReport(d.card, d.table, 2, fileClosingLines));
    EXPECT_EQ(readFile("RACES.zel"), earlier + report + report);
}

}  // namespace
}  // namespace zeltran
