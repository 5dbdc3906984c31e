/*
 * Checks what reading ZELTRAN.CFG in the working directory gives for the different things that can
 * stand under that name. The result has three forms: the bytes read, an empty string when the file
 * is missing or empty, and nullopt when nothing can be read. wasMissing tells a missing file from
 * an empty one after the read. The tests also look at the disk afterwards, since a read may create
 * the file but must not change one that is there.
 */
#include "platform/settings_file_system.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "race/settings.hpp"
#include "support/ordinary_user.hpp"
#include "support/session.hpp"
#include "support/settings_records.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::asOrdinaryUser;
using test::enabled;
using test::readFile;
using test::TempDir;
using test::writeFile;

// What stands under the settings file's name before the read. The last is a symbolic link whose
// target lies in a folder that does not exist.
enum class Place { none, file, folder, fifo, linkIntoNowhere };

// Must return void, as ASSERT_EQ leaves the function with a plain return. Only Place::file uses
// bytes.
void put(Place place, const std::string& bytes) {
    switch (place) {
        case Place::none: break;
        case Place::file: writeFile("ZELTRAN.CFG", bytes); break;
        case Place::folder: fs::create_directory("ZELTRAN.CFG"); break;
        case Place::fifo: ASSERT_EQ(::mkfifo("ZELTRAN.CFG", 0644), 0); break;
        case Place::linkIntoNowhere: fs::create_symlink("no/such/folder/ZELTRAN.CFG", "ZELTRAN.CFG"); break;
    }
}

struct Case {
    const char* name;
    Place place;
    std::string bytes;
    std::optional<std::string> read;
};

TEST(SettingsFileSystem, ReadsWhatIsThere) {
    const std::string plain = enabled("120", "90", "5");
    // 1048576 further bytes after the records; the read must stop at the size asked for and return
    // the records alone.
    const std::string huge = plain + std::string(1 << 20, '7');
    // The 3-byte content is given with its length because it holds a zero byte, where a plain C
    // string would end. Its literal is split so that the digit 1 is not taken as part of the hex
    // escape before it.
    const Case cases[] = {
        {"no file: created empty", Place::none, "", ""},
        {"four records", Place::file, plain, plain},
        {"a 3-byte file", Place::file,
         std::string("\x01\x00"
                     "1",
                     3),
         std::string("\x01\x00"
                     "1",
                     3)},
        {"a huge file: the four records only", Place::file, huge, plain},
        {"a folder in its place", Place::folder, "", std::nullopt},
        {"a pipe in its place: no wait", Place::fifo, "", std::nullopt},
        {"a link into a missing folder", Place::linkIntoNowhere, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        put(c.place, c.bytes);
        SettingsFileSystem file;
        EXPECT_EQ(file.read(settingsFileSize), c.read);
        // A link into nowhere counts as missing too, because opening it finds no file. It still
        // reads as nullopt, since the file cannot be created behind it either.
        EXPECT_EQ(file.wasMissing(), c.place == Place::none || c.place == Place::linkIntoNowhere);

        std::error_code ec;
        if (c.place == Place::none) {
            EXPECT_TRUE(fs::is_regular_file("ZELTRAN.CFG"));
            EXPECT_EQ(fs::file_size("ZELTRAN.CFG", ec), 0u);
        } else if (c.place == Place::file) {
            EXPECT_EQ(readFile("ZELTRAN.CFG"), c.bytes);  // never written
        } else if (c.place == Place::linkIntoNowhere) {
            // Creating the file must not go as far as making the folders the link names.
            EXPECT_FALSE(fs::exists("no", ec));
        }
    }
}

TEST(SettingsFileSystem, AReplayLooksWithoutCreatingIt) {
    TempDir dir;
    SettingsFileSystem replay(SettingsFileSystem::WhenMissing::leave);
    // The same empty result as when the file is created, so the caller sees no difference; only
    // the disk does.
    EXPECT_EQ(replay.read(settingsFileSize), std::string());
    EXPECT_TRUE(replay.wasMissing());
    EXPECT_FALSE(fs::exists("ZELTRAN.CFG"));
    writeFile("ZELTRAN.CFG", enabled("120", "90", "99"));
    // The same object reads again and finds the new file: neither the contents nor wasMissing are
    // kept from the first look.
    EXPECT_EQ(replay.read(settingsFileSize), enabled("120", "90", "99"));
    EXPECT_FALSE(replay.wasMissing());
}

TEST(SettingsFileSystem, CreatedWithTheUsualPermissions) {
    TempDir dir;
    // The mask takes away group write and all rights of others: a file asked for with 0666 comes
    // out as 0640. It is process-wide, so it is put back before the check, which could otherwise
    // leave it changed for later tests.
    const mode_t previous = ::umask(027);
    SettingsFileSystem().read(settingsFileSize);
    ::umask(previous);
    EXPECT_EQ(fs::status("ZELTRAN.CFG").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SettingsFileSystem, AFileThatCannotBeReadReadsAsNothing) {
    TempDir dir;
    writeFile("ZELTRAN.CFG", enabled("120", "90", "99"));
    fs::permissions("ZELTRAN.CFG", fs::perms::none);
    // Run as an ordinary user because root can read a file even with no permission bits set.
    asOrdinaryUser(dir.path(), [&] { EXPECT_EQ(SettingsFileSystem().read(settingsFileSize), std::nullopt); });
}

TEST(SettingsFileSystem, AFolderWhereItCannotBeCreatedReadsAsNothing) {
    TempDir dir;
    fs::create_directory("locked");
    // Everyone may look in, nobody may write.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    asOrdinaryUser(dir.path(), [&] {
        // The settings file is looked for in the working directory, so the step into the locked
        // folder is what makes creation fail. The way back comes before the check, so the test
        // goes on from its own folder.
        fs::current_path(dir.path() / "locked");
        const std::optional<std::string> read = SettingsFileSystem().read(settingsFileSize);
        fs::current_path(dir.path());
        EXPECT_EQ(read, std::nullopt);
    });
    EXPECT_FALSE(fs::exists(dir.path() / "locked" / "ZELTRAN.CFG"));
}

}  // namespace
}  // namespace zeltran
