// A writer reads every page of the file before it writes, unless the file
// is still as a writer left it after such a check; on real files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <thread>

#include "library/library_fixtures.hpp"
#include "library/library_on_first_use.hpp"
#include "library/sqlite_card_library.hpp"
#include "platform/model_cache_files.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::sampleRace;

struct Checked {
    test::TempDir dir;
    fs::path file = dir.path() / "cards.sqlite";
    fs::path record = dir.path() / "cache" / "pages-checked";

    // A library of six races, closed by a writer that checked it.
    Checked() {
        SqliteCardLibrary library(file, SqliteCardLibrary::Use::write, record);
        for (std::int16_t race = 1; race <= 6; ++race) library.store(sampleRace(race, 10));
    }
    bool known() const { return SqliteCardLibrary::knownSound(file, record); }
    std::string openToWrite() const {
        try {
            SqliteCardLibrary library(file, SqliteCardLibrary::Use::write, record);
        } catch (const LibraryFault& fault) {
            return fault.message;
        }
        return "opened";
    }
};

// Bytes of a page of races overwritten: the check of every page finds it,
// opening alone does not read it.
void spoilAPage(const fs::path& file) {
    std::string bytes = test::readFile(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (std::size_t i = 4096; i < 3 * 4096; i += 7) bytes[i] = '\x5a';
    test::writeFile(file, bytes);
}

TEST(PageCheck, AFileAsAWriterLeftItIsOpenedWithoutTheCheckAndAChangedOneIsChecked) {
    Checked library;
    EXPECT_TRUE(library.known());
    const std::string stamp = pageCheckStamp(library.file);
    spoilAPage(library.file);
    EXPECT_FALSE(library.known());
    // The record as if the spoiled file were the one left checked: the
    // writer takes it as sound and opens it without reading the page.
    const std::string record = *readModelCache(library.record);
    std::string forged = record;
    forged.replace(forged.find(stamp), stamp.size(), pageCheckStamp(library.file));
    ASSERT_TRUE(writeModelCache(library.record, forged));
    EXPECT_EQ(library.openToWrite(), "opened");
    // Without the record, the same file is refused as damaged.
    fs::remove(library.record);
    const std::string before = test::readFile(library.file);
    EXPECT_EQ(library.openToWrite().rfind(library.file.string() + ": the card library is damaged (", 0), 0u);
    EXPECT_EQ(test::readFile(library.file), before);
    EXPECT_FALSE(fs::exists(library.file.string() + "-wal"));
}

// The modification time set back after the bytes changed: the change time
// still tells, and the damage is found before anything is written.
TEST(PageCheck, AFileWrittenWithItsTimeSetBackIsCheckedBeforeAnythingIsWritten) {
    Checked library;
    struct stat was {};
    ASSERT_EQ(::stat(library.file.c_str(), &was), 0);
    // A change time of its own, whatever the clock's grain.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    spoilAPage(library.file);
    const timespec times[2] = {was.st_atim, was.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, library.file.c_str(), times, 0), 0);
    EXPECT_FALSE(library.known());
    const std::string before = test::readFile(library.file);
    EXPECT_EQ(library.openToWrite().rfind(library.file.string() + ": the card library is damaged (", 0), 0u);
    EXPECT_EQ(test::readFile(library.file), before);
}

// A writer vouches for its own writes on a file it knew sound, and for no
// other connection's; a reader in between changes nothing.
TEST(PageCheck, AWriterLeavesTheFileKnownOnlyWhenNoOtherConnectionWroteMeanwhile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& file, SqliteCardLibrary& writer)> meanwhile;
        bool known;
    };
    const Case cases[] = {
        {"its own race stored", [](const fs::path&, SqliteCardLibrary& writer) { writer.store(sampleRace(7)); }, true},
        {"a reader beside it",
         [](const fs::path& file, SqliteCardLibrary&) {
             EXPECT_EQ(SqliteCardLibrary(file, SqliteCardLibrary::Use::read).races().size(), 6u);
         },
         true},
        {"another program's write",
         [](const fs::path& file, SqliteCardLibrary&) {
             test::executeOn(file, "UPDATE races SET track = 'BELMONT' WHERE race_number = 1");
         },
         false},
        {"another writer's race",
         [](const fs::path& file, SqliteCardLibrary&) { SqliteCardLibrary(file).store(sampleRace(8)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Checked library;
        {
            SqliteCardLibrary writer(library.file, SqliteCardLibrary::Use::write, library.record);
            c.meanwhile(library.file, writer);
        }
        EXPECT_EQ(library.known(), c.known);
    }
    // A reader after the writer leaves the file as it was left.
    Checked library;
    EXPECT_EQ(SqliteCardLibrary(library.file, SqliteCardLibrary::Use::read).races().size(), 6u);
    EXPECT_TRUE(library.known());
}

TEST(PageCheck, TheLibraryOfARunIsOpenedAtItsFirstUseAndTriedAgainAfterAFault) {
    Checked library;
    int opened = 0;
    bool refuse = true;
    LibraryOnFirstUse run([&]() -> std::unique_ptr<CardLibrary> {
        ++opened;
        if (refuse) throw LibraryFault("refused");
        return std::make_unique<SqliteCardLibrary>(library.file, SqliteCardLibrary::Use::write, library.record);
    });
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(fs::exists(library.file.string() + "-wal"));
    EXPECT_THROW(run.store(sampleRace(7)), LibraryFault);
    refuse = false;
    EXPECT_EQ(run.store(sampleRace(7)), StoreOutcome::added);
    EXPECT_EQ(run.races().size(), 7u);
    EXPECT_EQ(opened, 2);
}

}  // namespace
}  // namespace zeltran
