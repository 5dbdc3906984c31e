// A file that cannot serve as the card library: a clear message naming
// it, and the file left byte for byte as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "library/library_fixtures.hpp"
#include "library/library_schema.hpp"
#include "library/sqlite_card_library.hpp"
#include "support/file_size_limit.hpp"
#include "support/ordinary_user.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::sampleRace;

// A library holding a few races, closed, so that all of it is in the file.
fs::path libraryWithRaces(const fs::path& dir) {
    const fs::path file = dir / "cards.sqlite";
    SqliteCardLibrary library(file);
    for (std::int16_t race = 1; race <= 6; ++race) library.store(sampleRace(race, 10));
    return file;
}

// The message of the fault that opening and storing give.
std::string faultOf(const fs::path& file) {
    try {
        SqliteCardLibrary library(file);
        library.store(sampleRace(7));
    } catch (const LibraryFault& fault) {
        return fault.message;
    }
    return "no fault";
}

struct Spoiled {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* message;
};

TEST(LibraryFaults, AFileThatIsNoLibraryOfThisVersionIsLeftAsItWas) {
    const std::string newerText = "a card library of a newer version of the program (version " +
                                  std::to_string(libraryVersion() + 1) + "; this one knows up to " +
                                  std::to_string(libraryVersion()) + "); the file is left as it is";
    const Spoiled cases[] = {
        {"a text file",
         [](const fs::path& file) { test::writeFile(file, "track,date,race\r\nSARATOGA,08/14/26,1\r\n"); },
         "not a card library; the file is left as it is"},
        {"a database of another program",
         [](const fs::path& file) {
             fs::remove(file);
             test::executeOn(file, "CREATE TABLE accounts (id INTEGER); INSERT INTO accounts VALUES (1)");
         },
         "not a card library; the file is left as it is"},
        {"the mark of a library on other tables",
         [](const fs::path& file) {
             fs::remove(file);
             test::executeOn(file, "CREATE TABLE accounts (id INTEGER); PRAGMA application_id = " +
                                       std::to_string(libraryApplicationId) + "; PRAGMA user_version = 1");
         },
         "marked as a card library, but its tables are not those of one; the file is left as it is"},
        {"a table of races without a column",
         [](const fs::path& file) { test::executeOn(file, "ALTER TABLE races DROP COLUMN stored_at"); },
         "marked as a card library, but its tables are not those of one; the file is left as it is"},
        {"a library of a newer version",
         [](const fs::path& file) {
             test::executeOn(file, "PRAGMA user_version = " + std::to_string(libraryVersion() + 1));
         },
         newerText.c_str()},
        {"a page of races overwritten",
         [](const fs::path& file) {
             std::string bytes = test::readFile(file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             for (std::size_t i = 4096; i < 3 * 4096; i += 7) bytes[i] = '\x5a';
             test::writeFile(file, bytes);
         },
         "the card library is damaged ("},
        {"a header overwritten",
         [](const fs::path& file) {
             std::string bytes = test::readFile(file);
             bytes.replace(0, 16, "not SQLite at al");
             test::writeFile(file, bytes);
         },
         "not a card library; the file is left as it is"},
    };
    for (const Spoiled& spoiled : cases) {
        SCOPED_TRACE(spoiled.what);
        test::TempDir dir;
        const fs::path file = libraryWithRaces(dir.path());
        spoiled.spoil(file);
        const std::string before = test::readFile(file);
        const std::string message = faultOf(file);
        EXPECT_EQ(message.rfind(file.string() + ": " + spoiled.message, 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_EQ(test::readFile(file), before);
    }
}

// A reader does not check every page on opening; damage its reading meets
// is still told as the check tells it, as a writer would be told.
TEST(LibraryFaults, DamageMetByAReaderIsToldAsAWriterIsTold) {
    test::TempDir dir;
    const fs::path file = libraryWithRaces(dir.path());
    std::string bytes = test::readFile(file);
    for (std::size_t i = 4096; i < 3 * 4096; i += 7) bytes[i] = '\x5a';
    test::writeFile(file, bytes);
    std::string readFault = "no fault";
    try {
        SqliteCardLibrary(file, SqliteCardLibrary::Use::read).races();
    } catch (const LibraryFault& fault) {
        readFault = fault.message;
    }
    EXPECT_EQ(readFault.rfind(file.string() + ": the card library is damaged (", 0), 0u) << readFault;
    EXPECT_EQ(readFault, faultOf(file));
    EXPECT_EQ(test::readFile(file), bytes);
}

TEST(LibraryFaults, AReadOnlyLibraryIsLeftAsItWas) {
    test::TempDir dir;
    const fs::path file = libraryWithRaces(dir.path());
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = test::readFile(file);
    test::asOrdinaryUser(dir.path(), [&] {
        EXPECT_EQ(faultOf(file), file.string() + ": the card library is read-only; nothing was stored");
        // To read it, as --export does, it serves.
        EXPECT_EQ(SqliteCardLibrary(file, SqliteCardLibrary::Use::read).races().size(), 6u);
    });
    EXPECT_EQ(test::readFile(file), before);
}

// A mode that only reads stores nothing anyway: its message says why it
// cannot read, and not that nothing was stored.
TEST(LibraryFaults, AReaderSaysWhyItCannotReadAndNothingOfStoring) {
    test::TempDir dir;
    const fs::path file = libraryWithRaces(dir.path());
    fs::permissions(file, fs::perms::none);
    test::asOrdinaryUser(dir.path(), [&] {
        std::string message = "no fault";
        try {
            SqliteCardLibrary(file, SqliteCardLibrary::Use::read).races();
        } catch (const LibraryFault& fault) {
            message = fault.message;
        }
        EXPECT_EQ(
            message,
            file.string() + ": the card library could not be used (unable to open database file: Permission denied)");
        EXPECT_EQ(faultOf(file), message + "; nothing was stored");
    });
}

TEST(LibraryFaults, AFullDiskStoresNothingAndLeavesTheFileAsItWas) {
    test::TempDir dir;
    const fs::path file = libraryWithRaces(dir.path());
    const std::string before = test::readFile(file);
    {
        SqliteCardLibrary library(file);
        std::string message = "no fault";
        {
            const test::FileSizeLimit limit(2048);
            try {
                library.store(sampleRace(7, 15));
            } catch (const LibraryFault& fault) {
                message = fault.message;
            }
        }
        // One race of several may be all that was not stored: the caller says.
        EXPECT_EQ(message, file.string() + ": the card library could not be written (is the disk full?)");
        EXPECT_EQ(library.races().size(), 6u);
    }
    EXPECT_EQ(test::readFile(file), before);
    // With room again the race goes in.
    SqliteCardLibrary library(file);
    EXPECT_EQ(library.store(sampleRace(7, 15)), StoreOutcome::added);
}

TEST(LibraryFaults, AFileThatCannotBeMadeIsNamed) {
    test::TempDir dir;
    const fs::path file = dir.path() / "missing" / "cards.sqlite";
    const std::string message = faultOf(file);
    EXPECT_EQ(message, file.string() +
                           ": the card library could not be used (unable to open database file: No such file or "
                           "directory); nothing was stored");
    EXPECT_FALSE(fs::exists(file.parent_path()));
    // A folder in the way that is a file.
    test::writeFile(dir.path() / "plain", "");
    const fs::path behindFile = dir.path() / "plain" / "cards.sqlite";
    EXPECT_EQ(faultOf(behindFile), behindFile.string() +
                                       ": the card library could not be used (unable to open database file: Not a "
                                       "directory); nothing was stored");
}

}  // namespace
}  // namespace zeltran
