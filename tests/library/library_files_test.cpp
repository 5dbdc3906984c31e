// The card library's file and the files SQLite keeps beside it: what is
// refused before SQLite opens it, the mode of a new file, and a reader that
// changes nothing and leaves nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <set>
#include <string>

#include "library/library_fixtures.hpp"
#include "library/sqlite_card_library.hpp"
#include "support/ordinary_user.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::sampleRace;

fs::path libraryWithRaces(const fs::path& file, int races = 6) {
    SqliteCardLibrary library(file);
    for (std::int16_t race = 1; race <= races; ++race) library.store(sampleRace(race, 10));
    return file;
}

std::string faultOf(const fs::path& file, SqliteCardLibrary::Use use) {
    try {
        SqliteCardLibrary library(file, use);
        if (use == SqliteCardLibrary::Use::write) library.store(sampleRace(7));
        library.races();
    } catch (const LibraryFault& fault) {
        return fault.message;
    }
    return "no fault";
}

// How many races a reader finds, or why it finds none.
std::string racesRead(const fs::path& file) {
    try {
        return std::to_string(SqliteCardLibrary(file, SqliteCardLibrary::Use::read).races().size()) + " races";
    } catch (const LibraryFault& fault) {
        return fault.message;
    }
}

// The files of the folder, by name.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

bool besideIt(const fs::path& file, const char* suffix) {
    struct stat st {};
    return ::lstat((file.string() + suffix).c_str(), &st) == 0;
}

// SQLite would open a device or a pipe as a library, and make a -journal
// beside it (as root, in /dev); a folder it cannot open says nothing of why.
TEST(LibraryFiles, AFolderADeviceOrAPipeIsRefusedBeforeAnythingIsMadeBesideIt) {
    test::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    // The device through a link, so that nothing is named in /dev.
    fs::create_symlink("/dev/null", dir.path() / "device");
    const std::pair<const char*, const char*> cases[] = {
        {"folder", "a folder"}, {"pipe", "a pipe"}, {"device", "a device"}};
    for (const auto& [name, what] : cases) {
        for (const auto use : {SqliteCardLibrary::Use::write, SqliteCardLibrary::Use::read}) {
            SCOPED_TRACE(std::string(name) + (use == SqliteCardLibrary::Use::write ? " to write" : " to read"));
            const fs::path file = dir.path() / name;
            EXPECT_EQ(faultOf(file, use),
                      file.string() + ": " + what + ", not a card library file; it is left as it is");
        }
    }
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"device", "folder", "pipe"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    EXPECT_FALSE(fs::exists("/dev/null-journal"));
}

// Without O_EXCL's refusal of the link, the file it names is made 0600, as
// every new library is; SQLite would make it by the umask.
TEST(LibraryFiles, ALibraryMadeThroughALinkToNoFileIsPrivate) {
    test::TempDir dir;
    const mode_t umask = ::umask(022);
    fs::create_directory(dir.path() / "disk");
    const fs::path link = dir.path() / "cards.sqlite";
    fs::create_symlink(dir.path() / "disk" / "cards.sqlite", link);
    libraryWithRaces(link, 2);
    ::umask(umask);
    EXPECT_TRUE(fs::is_symlink(link));
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "disk" / "cards.sqlite").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(racesRead(link), "2 races");
}

// A read-only file, or a writable one in a folder that is not: SQLite's
// reader would make a -wal and a -shm it cannot take away, or cannot be
// opened at all where they cannot be made.
TEST(LibraryFiles, AReadOnlyLibraryIsReadWithoutFilesLeftBesideIt) {
    test::TempDir dir;
    const fs::path readOnlyFile = libraryWithRaces(dir.path() / "read-only.sqlite");
    fs::permissions(readOnlyFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path folder = dir.path() / "read-only folder";
    fs::create_directory(folder);
    const fs::path inReadOnlyFolder = libraryWithRaces(folder / "cards.sqlite");
    fs::permissions(inReadOnlyFolder,
                    fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string before = test::readFile(readOnlyFile) + test::readFile(inReadOnlyFolder);
    test::asOrdinaryUser(dir.path(), [&] {
        for (const fs::path& file : {readOnlyFile, inReadOnlyFolder}) {
            SCOPED_TRACE(file.string());
            EXPECT_EQ(racesRead(file), "6 races");
            EXPECT_FALSE(besideIt(file, "-wal"));
            EXPECT_FALSE(besideIt(file, "-shm"));
        }
    });
    EXPECT_EQ(test::readFile(readOnlyFile) + test::readFile(inReadOnlyFolder), before);
    fs::permissions(folder, fs::perms::owner_all);
}

// A writable library nobody has open: read, and tidied away after, as a
// writer leaves it.
TEST(LibraryFiles, AReaderOfALibraryNobodyHasOpenLeavesNoFileBesideIt) {
    test::TempDir dir;
    const fs::path file = libraryWithRaces(dir.path() / "cards.sqlite");
    const std::string before = test::readFile(file);
    EXPECT_EQ(racesRead(file), "6 races");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"cards.sqlite"});
    EXPECT_EQ(test::readFile(file), before);
}

// The races a writer has stored are in its -wal until it checkpoints them:
// a reader that never writes still sees them.
TEST(LibraryFiles, AReaderSeesWhatAWriterStillHoldingItHasStored) {
    test::TempDir dir;
    const fs::path file = libraryWithRaces(dir.path() / "cards.sqlite");
    SqliteCardLibrary writer(file);
    writer.store(sampleRace(7, 4));
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    EXPECT_EQ(racesRead(file), "7 races");
    writer.store(sampleRace(8, 4));
    EXPECT_EQ(racesRead(file), "8 races");
}

// A -wal copied in beside a library it does not belong to: a reader that
// could write would checkpoint its pages into the library when it closes.
TEST(LibraryFiles, AReaderNeverCheckpointsAWalBesideTheLibraryIntoIt) {
    test::TempDir dir;
    const fs::path file = libraryWithRaces(dir.path() / "cards.sqlite");
    const std::string before = test::readFile(file);
    fs::create_directory(dir.path() / "other");
    const fs::path other = libraryWithRaces(dir.path() / "other" / "cards.sqlite", 2);
    {
        SqliteCardLibrary writer(other);
        for (std::int16_t race = 3; race <= 12; ++race) writer.store(sampleRace(race, 12));
        fs::copy_file(other.string() + "-wal", file.string() + "-wal");
    }
    // What the pages of another file read as is no matter here.
    racesRead(file);
    EXPECT_EQ(test::readFile(file), before);
}

// SQLite takes a lock that a file system refuses (ENOLCK) for a busy file,
// and would wait its whole busy timeout before calling the library busy.
int fcntlWithoutLocks(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    switch (command) {
        case F_GETLK:
        case F_SETLK:
        case F_SETLKW:
        case F_OFD_GETLK:
        case F_OFD_SETLK:
        case F_OFD_SETLKW: errno = ENOLCK; return -1;
        default: return ::fcntl(fd, command, argument);
    }
}

TEST(LibraryFiles, AFileSystemWithoutWorkingLocksIsSaidAtOnce) {
    test::TempDir dir;
    const fs::path file = libraryWithRaces(dir.path() / "cards.sqlite");
    const std::string before = test::readFile(file);
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    ASSERT_NE(vfs, nullptr);
    ASSERT_EQ(vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(fcntlWithoutLocks)), SQLITE_OK);
    const std::string toWrite = faultOf(file, SqliteCardLibrary::Use::write);
    const std::string toRead = faultOf(file, SqliteCardLibrary::Use::read);
    const std::string toMake = faultOf(dir.path() / "new.sqlite", SqliteCardLibrary::Use::write);
    vfs->xSetSystemCall(vfs, "fcntl", nullptr);
    const std::string told =
        ": the file system of the card library has no working locks (a network drive?), so runs could not share it";
    EXPECT_EQ(toWrite, file.string() + told + "; nothing was stored");
    EXPECT_EQ(toRead, file.string() + told);
    EXPECT_EQ(toMake, (dir.path() / "new.sqlite").string() + told + "; nothing was stored");
    EXPECT_EQ(test::readFile(file), before);
}

}  // namespace
}  // namespace zeltran
