#include "platform/journal_files.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "support/ordinary_user.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

unsigned modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A full disk, as far as this process can tell: no file grows past `size`.
void appendOnAFullDisk(JournalFile& file, rlim_t size, std::string_view lines) {
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    limit.rlim_cur = size;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    file.append(lines);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
}

TEST(JournalFolder, FollowsTheStateHomeOfTheUser) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> folder;
    };
    const Case cases[] = {
        {"/var/state", "/home/ann", fs::path("/var/state/zeltran")},
        {nullptr, "/home/ann", fs::path("/home/ann/.local/state/zeltran")},
        {"", "/home/ann", fs::path("/home/ann/.local/state/zeltran")},
        // A relative state home is to be ignored.
        {"state", "/home/ann", fs::path("/home/ann/.local/state/zeltran")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journalFolder(c.xdg, c.home), c.folder) << (c.xdg ? c.xdg : "-") << ' ' << (c.home ? c.home : "-");
}

TEST(RunJournal, IsCreatedPrivateInAPrivateFolderAndNamedByItsStartTime) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "state" / "zeltran";
    std::tm start{};
    start.tm_year = 126;
    start.tm_mon = 11;
    start.tm_mday = 21;
    start.tm_hour = 2;
    start.tm_min = 3;
    start.tm_sec = 9;
    start.tm_isdst = -1;
    const std::time_t at = std::mktime(&start);

    const std::string header = "zeltran card journal 1\n";
    fs::path first;
    fs::path second;
    {
        const std::unique_ptr<JournalFile> a = createRunJournal(folder, at, header);
        const std::unique_ptr<JournalFile> b = createRunJournal(folder, at, header);
        const std::unique_ptr<JournalFile> none = createRunJournal(folder, at, header);
        ASSERT_TRUE(a && b && none);
        // Each is made with its first answer, the one answered first with
        // the plain name; one that never gets an answer leaves no file.
        EXPECT_TRUE(fs::is_empty(folder));
        a->append("track: belmont\n");
        b->append("track: saratoga\n");
        a->append("date: 06/15/94\n");
        EXPECT_FALSE(a->stopped());
        first = a->path();
        second = b->path();
        EXPECT_EQ(none->path(), fs::path());
    }
    EXPECT_EQ(first, folder / "2026-12-21_02-03-09.journal");
    EXPECT_EQ(second, folder / "2026-12-21_02-03-09-2.journal");
    EXPECT_EQ(readFile(first), header + "track: belmont\ndate: 06/15/94\n");
    EXPECT_EQ(readFile(second), header + "track: saratoga\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(dir.path() / "state"), 0700u);
    EXPECT_EQ(modeOf(first), 0600u);

    // A folder already there keeps its mode; a file in its place fails.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(createRunJournal(folder, at));
    EXPECT_EQ(modeOf(folder), 0750u);
    writeFile("taken", "x");
    for (const fs::path& taken : {dir.path() / "taken", dir.path() / "taken" / "zeltran"}) {
        errno = 0;
        EXPECT_FALSE(createRunJournal(taken, at)) << taken;
        EXPECT_EQ(errno, ENOTDIR) << taken;
    }
}

TEST(JournalFileTest, ANewJournalThatCannotBeMadeSaysWhyBeforeTheRun) {
    test::TempDir dir;
    writeFile("old.journal", "zeltran card journal 1\n");
    fs::create_symlink("nowhere", "dangling.journal");
    fs::create_directory("locked");
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const struct {
        fs::path path;
        int error;
    } cases[] = {
        {"old.journal", EEXIST},
        // Not followed to a file made where it points.
        {"dangling.journal", EEXIST},
        {"missing/card.journal", ENOENT},
        {"old.journal/card.journal", ENOTDIR},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_FALSE(JournalFile::create(c.path, "zeltran card journal 1\n")) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
    test::asOrdinaryUser(dir.path(), [] {
        errno = 0;
        EXPECT_FALSE(JournalFile::create("locked/card.journal"));
        EXPECT_EQ(errno, EACCES);
    });
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_EQ(readFile("old.journal"), "zeltran card journal 1\n");
}

TEST(JournalFileTest, ANewJournalIsMadeWithItsFirstLinesAndNeverOverAFileMadeMeanwhile) {
    test::TempDir dir;
    const std::string header = "zeltran card journal 1\n";
    const std::unique_ptr<JournalFile> file = JournalFile::create("card.journal", header);
    ASSERT_TRUE(file);
    EXPECT_FALSE(fs::exists("card.journal"));
    EXPECT_EQ(file->path(), fs::path());
    file->append("track: belmont\n");
    EXPECT_EQ(file->path(), fs::path("card.journal"));
    EXPECT_EQ(readFile("card.journal"), header + "track: belmont\n");
    EXPECT_EQ(modeOf("card.journal"), 0600u);

    const std::unique_ptr<JournalFile> late = JournalFile::create("late.journal", header);
    ASSERT_TRUE(late);
    writeFile("late.journal", "Dear diary,\n");
    late->append("track: belmont\n");
    EXPECT_TRUE(late->stopped());
    EXPECT_EQ(readFile("late.journal"), "Dear diary,\n");
}

TEST(JournalFileTest, AppendsOnlyToPlainFiles) {
    test::TempDir dir;
    writeFile("old.journal", "zeltran card journal 1\n");
    {
        const std::unique_ptr<JournalFile> file = JournalFile::openToAppend("old.journal");
        ASSERT_TRUE(file);
        file->append("track: belmont\n");
    }
    EXPECT_EQ(readFile("old.journal"), "zeltran card journal 1\ntrack: belmont\n");
    EXPECT_FALSE(JournalFile::openToAppend("missing.journal"));
    fs::create_directory("folder.journal");
    EXPECT_FALSE(JournalFile::openToAppend("folder.journal"));
    ::mkfifo("pipe.journal", 0600);
    EXPECT_FALSE(JournalFile::openToAppend("pipe.journal"));
}

// Part of the line goes in before the limit: it is taken out again, so the
// journal ends on its last whole line.
TEST(JournalFileTest, AFailedWriteIsCutBackToTheLastWholeLineAndStopsTheJournal) {
    test::TempDir dir;
    const std::unique_ptr<JournalFile> file = JournalFile::create("run.journal");
    ASSERT_TRUE(file);
    file->append("zeltran card journal 1\n");
    appendOnAFullDisk(*file, 30, "name: a name too long to fit\n");
    EXPECT_TRUE(file->stopped());
    EXPECT_EQ(file->error(), EFBIG);
    file->append("name: x\n");
    EXPECT_EQ(readFile("run.journal"), "zeltran card journal 1\n");

    // A journal whose first lines do not go in leaves no file at all.
    const std::unique_ptr<JournalFile> first = JournalFile::create("first.journal", "zeltran card journal 1\n");
    ASSERT_TRUE(first);
    appendOnAFullDisk(*first, 10, "track: belmont\n");
    EXPECT_TRUE(first->stopped());
    EXPECT_FALSE(fs::exists("first.journal"));
}

TEST(JournalFileTest, JournalsAreListedByTheirLastWrite) {
    test::TempDir dir;
    const auto written = [](const std::string& name, int secondsAgo) {
        writeFile(name, "zeltran card journal 1\n");
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    };
    written("2026-12-20_10-00-00.journal", 10);  // an older run resumed last
    written("2026-12-21_09-00-00.journal", 100);
    written("2026-12-19_08-00-00.journal", 1000);
    written("notes.txt", 0);
    fs::create_directory("folder.journal");
    EXPECT_EQ(journalsNewestFirst(dir.path()), (std::vector<fs::path>{dir.path() / "2026-12-20_10-00-00.journal",
                                                                      dir.path() / "2026-12-21_09-00-00.journal",
                                                                      dir.path() / "2026-12-19_08-00-00.journal"}));
    EXPECT_TRUE(journalsNewestFirst(dir.path() / "missing").empty());
}

TEST(JournalFileTest, ReadsPlainFilesOnlyAndSaysWhyNot) {
    test::TempDir dir;
    writeFile("card.journal", "zeltran card journal 1\ntrack: x\n");
    EXPECT_EQ(readJournalFile("card.journal").bytes, "zeltran card journal 1\ntrack: x\n");

    struct Case {
        fs::path path;
        std::string error;
    };
    fs::create_directory("folder");
    ::mkfifo("pipe", 0600);
    const Case cases[] = {
        {"missing.journal", "No such file or directory"},
        {"folder", "not a plain file"},
        {"pipe", "not a plain file"},
    };
    for (const Case& c : cases) {
        const FileRead read = readJournalFile(c.path);
        EXPECT_FALSE(read.bytes) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
    }
}

// The limit the README and the man page give: 16 MiB is read, a byte more
// is refused unread.
TEST(JournalFileTest, ReadsAJournalOfSixteenMebibytesAndRefusesAByteMore) {
    test::TempDir dir;
    constexpr std::uintmax_t largest = std::uintmax_t{16} << 20;
    writeFile("largest.journal", "");
    fs::resize_file("largest.journal", largest);
    const FileRead read = readJournalFile("largest.journal");
    ASSERT_TRUE(read.bytes) << read.error;
    EXPECT_EQ(read.bytes->size(), largest);
    writeFile("larger.journal", "");
    fs::resize_file("larger.journal", largest + 1);
    const FileRead refused = readJournalFile("larger.journal");
    EXPECT_FALSE(refused.bytes);
    EXPECT_EQ(refused.error, "too large for a card journal");
}

TEST(JournalFileTest, ReplacesTheTailInOneStepAndStaysPrivateAndHeld) {
    test::TempDir dir;
    writeFile("run.journal", "zeltran card journal 1\nname: ok\nname: bad\n");
    const std::unique_ptr<JournalFile> file = JournalFile::openToAppend("run.journal");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->replaceTail(32, "# not replayed: name: bad\n"));
    EXPECT_EQ(readFile("run.journal"), "zeltran card journal 1\nname: ok\n# not replayed: name: bad\n");
    EXPECT_EQ(modeOf("run.journal"), 0600u);
    EXPECT_FALSE(fs::exists("run.journal.new"));
    // The new file is the one held and written from now on.
    EXPECT_TRUE(journalInUse("run.journal"));
    EXPECT_FALSE(JournalFile::openToAppend("run.journal"));
    file->append("name: next\n");
    EXPECT_FALSE(file->replaceTail(1000, ""));
    EXPECT_EQ(readFile("run.journal"), "zeltran card journal 1\nname: ok\n# not replayed: name: bad\nname: next\n");
}

TEST(JournalFileTest, ATailIsReplacedInTheFileALinkLeadsToAndNeverUnderOneOfSeveralNames) {
    test::TempDir dir;
    const std::string text = "zeltran card journal 1\nname: ok\nname: bad\n";
    const std::string mended = "zeltran card journal 1\nname: ok\n# not replayed: name: bad\n";
    fs::create_directory("kept");
    writeFile("kept/card.journal", text);
    fs::create_symlink(dir.path() / "kept" / "card.journal", "link.journal");
    {
        const std::unique_ptr<JournalFile> file = JournalFile::openToAppend("link.journal");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->path(), dir.path() / "kept" / "card.journal");
        ASSERT_TRUE(file->replaceTail(32, "# not replayed: name: bad\n"));
        EXPECT_TRUE(journalInUse("kept/card.journal"));
        file->append("name: next\n");
    }
    EXPECT_TRUE(fs::is_symlink("link.journal"));
    EXPECT_EQ(readFile("kept/card.journal"), mended + "name: next\n");
    EXPECT_EQ(readFile("link.journal"), mended + "name: next\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("kept"), fs::directory_iterator()), 1);

    writeFile("card.journal", text);
    fs::create_hard_link("card.journal", "other.journal");
    const std::unique_ptr<JournalFile> file = JournalFile::openToAppend("other.journal");
    ASSERT_TRUE(file);
    errno = 0;
    EXPECT_FALSE(file->replaceTail(32, "# not replayed: name: bad\n"));
    EXPECT_EQ(errno, EMLINK);
    // Appending keeps both names one journal.
    file->append("name: next\n");
    EXPECT_EQ(readFile("card.journal"), text + "name: next\n");
    EXPECT_EQ(readFile("other.journal"), text + "name: next\n");
    EXPECT_FALSE(fs::exists("other.journal.new"));
}

TEST(JournalFileTest, IsHeldByOneRunAtATimeFromItsOpenToItsEnd) {
    test::TempDir dir;
    writeFile("card.journal", "zeltran card journal 1\n");
    EXPECT_FALSE(journalInUse("card.journal"));
    {
        const std::unique_ptr<JournalFile> held = JournalFile::openToAppend("card.journal");
        ASSERT_TRUE(held);
        EXPECT_TRUE(journalInUse("card.journal"));
        errno = 0;
        EXPECT_FALSE(JournalFile::openToAppend("card.journal"));
        EXPECT_EQ(errno, EWOULDBLOCK);
        // Asking takes nothing: the run goes on holding it alone.
        EXPECT_TRUE(journalInUse("card.journal"));
        held->append("track: belmont\n");
    }
    EXPECT_EQ(readFile("card.journal"), "zeltran card journal 1\ntrack: belmont\n");
    EXPECT_FALSE(journalInUse("card.journal"));
    EXPECT_TRUE(JournalFile::openToAppend("card.journal"));

    const std::unique_ptr<JournalFile> made = JournalFile::create("new.journal");
    ASSERT_TRUE(made);
    made->append("zeltran card journal 1\n");
    EXPECT_TRUE(journalInUse("new.journal"));
    EXPECT_FALSE(JournalFile::openToAppend("new.journal"));
    EXPECT_FALSE(journalInUse("missing.journal"));
}

}  // namespace
}  // namespace zeltran
