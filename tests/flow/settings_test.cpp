#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow/settings.hpp"
#include "support/ordinary_user.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::asOrdinaryUser;
using test::readFile;
using test::Session;
using test::TempDir;
using test::writeFile;

const std::string notice = "ZELTRAN.CFG could not be read -- using the standard settings.";
// Only the pause is out of range: the factors of the file are used.
const std::string pauseNotice = "ZELTRAN.CFG: the pause value is out of range -- using 3 seconds.";

// One 128-byte record: the length as stated (little-endian), the text,
// zeros to the end of the record.
std::string record(const std::string& text, unsigned length) {
    std::string bytes;
    bytes += static_cast<char>(length & 0xFF);
    bytes += static_cast<char>(length >> 8);
    bytes += text;
    bytes.resize(settingsRecordSize, '\0');
    return bytes;
}
std::string record(const std::string& text) { return record(text, static_cast<unsigned>(text.size())); }

std::string records(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const std::string& text : texts) bytes += record(text);
    return bytes;
}

std::string enabled(const std::string& sprint, const std::string& route, const std::string& pause) {
    return records({sprint, route, pause, "1"});
}

// A first record that states 300 bytes and holds 126 blanks: read past its
// end, it would take the next record's length bytes "55" as its number.
std::string overlongRecord() {
    std::string bytes = record(std::string(126, ' '), 300);
    bytes += record("90", 0x3535);  // "55" as a length
    bytes += record("3") + record("1");
    return bytes;
}

enum class Place { none, file, folder, fifo, linkIntoNowhere };

struct Case {
    const char* name;
    Place place;
    std::string bytes;
    float sprintFactor;
    float routeFactor;
    std::int16_t displayPause;
    bool notice;
};

void put(Place place, const std::string& bytes) {
    switch (place) {
        case Place::none: break;
        case Place::file: writeFile("ZELTRAN.CFG", bytes); break;
        case Place::folder: fs::create_directory("ZELTRAN.CFG"); break;
        case Place::fifo: ASSERT_EQ(::mkfifo("ZELTRAN.CFG", 0644), 0); break;
        case Place::linkIntoNowhere: fs::create_symlink("no/such/folder/ZELTRAN.CFG", "ZELTRAN.CFG"); break;
    }
}

TEST(Settings, FromTheFile) {
    const std::string defaultsFile = records({"100", "100", "3", "1"});
    const std::string huge = enabled("120", "90", "5") + std::string(1 << 20, '7');
    const std::string upToTheFlag = enabled("120", "90", "5").substr(0, 3 * 128 + 3);
    const Case cases[] = {
        {"no file", Place::none, "", 100, 100, 3, false},
        {"the defaults written out", Place::file, defaultsFile, 100, 100, 3, false},
        {"flag 1 and a blank", Place::file, records({"120", "90", "99", "1 "}), 100, 100, 3, false},
        {"flag 0", Place::file, records({"120", "90", "99", "0"}), 100, 100, 3, false},
        {"empty flag", Place::file, records({"120", "90", "99", ""}), 100, 100, 3, false},
        {"120 90 99: wait for a key", Place::file, enabled("120", "90", "99"), 120, 90, 0, false},
        {"pause 0: not shown", Place::file, enabled("100", "100", "0"), 100, 100, -1, false},
        {"pause 2.9", Place::file, enabled("100", "100", "2.9"), 100, 100, 2, false},
        {"pause -0.5", Place::file, enabled("100", "100", "-0.5"), 100, 100, -1, false},
        {"pause -7 stays", Place::file, enabled("100", "100", "-7"), 100, 100, -7, false},
        {"pause 99.5", Place::file, enabled("100", "100", "99.5"), 100, 100, 0, false},
        {"pause 32767.9", Place::file, enabled("100", "100", "32767.9"), 100, 100, 32767, false},
        {"pause -32768", Place::file, enabled("100", "100", "-32768"), 100, 100, -32768, false},
        {"pause 32768", Place::file, enabled("120", "90", "32768"), 120, 90, 3, true},
        {"pause -32768.5", Place::file, enabled("120", "90", "-32768.5"), 120, 90, 3, true},
        {"pause 1e9", Place::file, enabled("120", "90", "1e9"), 120, 90, 3, true},
        {"texts that are no numbers", Place::file, enabled("abc", "", "4 seconds"), 0, 0, 4, false},
        {"factors with rubbish after them", Place::file, enabled(" 85.5x", "-100", "3"), 85.5f, -100, 3, false},
        {"a record length of 300", Place::file, overlongRecord(), 0, 90, 3, false},
        {"a 3-byte file", Place::file, std::string("\x01\x00" "1", 3), 100, 100, 3, false},
        {"a file ending with the flag", Place::file, upToTheFlag, 120, 90, 5, false},
        {"the flag cut off", Place::file, upToTheFlag.substr(0, upToTheFlag.size() - 1), 100, 100, 3, false},
        {"a huge file", Place::file, huge, 120, 90, 5, false},
        {"a folder in its place", Place::folder, "", 100, 100, 3, true},
        {"a pipe in its place", Place::fifo, "", 100, 100, 3, true},
        {"a link into a missing folder", Place::linkIntoNowhere, "", 100, 100, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        put(c.place, c.bytes);
        Session s;
        const Settings settings = loadSettings(s.console);
        EXPECT_EQ(settings.sprintFactor, c.sprintFactor);
        EXPECT_EQ(settings.routeFactor, c.routeFactor);
        EXPECT_EQ(settings.displayPause, c.displayPause);

        const auto& waits = s.keys.timedWaits();
        if (c.notice) {
            // A file that could be read can only have a pause out of range.
            EXPECT_EQ(s.row(1), c.place == Place::file ? pauseNotice : notice);
            ASSERT_EQ(waits.size(), 1u);
            EXPECT_EQ(waits[0].lengthMs, 2000);
        } else {
            EXPECT_EQ(s.text(), std::string(24, '\n'));
            EXPECT_TRUE(waits.empty());
        }

        std::error_code ec;
        if (c.place == Place::none) {
            EXPECT_TRUE(fs::is_regular_file("ZELTRAN.CFG"));
            EXPECT_EQ(fs::file_size("ZELTRAN.CFG", ec), 0u);
        } else if (c.place == Place::file) {
            EXPECT_EQ(readFile("ZELTRAN.CFG"), c.bytes);  // never written
        } else if (c.place == Place::linkIntoNowhere) {
            EXPECT_FALSE(fs::exists("no", ec));
        }
    }
}

TEST(Settings, TheDefaultsFileIsFourRecords) {
    const std::string bytes = records({"100", "100", "3", "1"});
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x03\x00" "100", 5));
    EXPECT_EQ(bytes.substr(128, 5), std::string("\x03\x00" "100", 5));
    EXPECT_EQ(bytes.substr(256, 3), std::string("\x01\x00" "3", 3));
    EXPECT_EQ(bytes.substr(384, 3), std::string("\x01\x00" "1", 3));
}

TEST(Settings, OnlyTheFourRecordsAreRead) {
    const std::string bytes = enabled("120", "90", "5");
    const SettingsRead plain = parseSettings(bytes);
    const SettingsRead longer = parseSettings(bytes + records({"1", "1", "1", "1"}));
    EXPECT_EQ(longer.settings.sprintFactor, plain.settings.sprintFactor);
    EXPECT_EQ(longer.settings.routeFactor, plain.settings.routeFactor);
    EXPECT_EQ(longer.settings.displayPause, plain.settings.displayPause);
    EXPECT_FALSE(parseSettings("").pauseOutOfRange);
    EXPECT_EQ(parseSettings("").settings.pauseValue, 3.0f);
}

TEST(Settings, CreatedWithTheUsualPermissions) {
    TempDir dir;
    const mode_t previous = ::umask(027);
    Session s;
    loadSettings(s.console);
    ::umask(previous);
    EXPECT_EQ(fs::status("ZELTRAN.CFG").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(Settings, AFileThatCannotBeReadGivesTheDefaults) {
    TempDir dir;
    writeFile("ZELTRAN.CFG", records({"120", "90", "99", "1"}));
    fs::permissions("ZELTRAN.CFG", fs::perms::none);
    asOrdinaryUser(dir.path(), [&] {
        Session s;
        const Settings settings = loadSettings(s.console);
        EXPECT_EQ(settings.sprintFactor, 100);
        EXPECT_EQ(settings.displayPause, 3);
        EXPECT_EQ(s.row(1), notice);
    });
}

TEST(Settings, AFolderWhereItCannotBeCreatedGivesTheDefaults) {
    TempDir dir;
    fs::create_directory("locked");
    // Everyone may look in, nobody may write.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    asOrdinaryUser(dir.path(), [&] {
        fs::current_path(dir.path() / "locked");
        Session s;
        const Settings settings = loadSettings(s.console);
        fs::current_path(dir.path());
        EXPECT_EQ(settings.displayPause, 3);
        EXPECT_EQ(s.row(1), notice);
    });
    EXPECT_FALSE(fs::exists(dir.path() / "locked" / "ZELTRAN.CFG"));
}

TEST(Settings, TheNoticeComesBeforeTheTitleScreen) {
    TempDir dir;
    fs::create_directory("ZELTRAN.CFG");
    Session s;
    ASSERT_FALSE(s.run([&] { runProgram(s.console); }));  // waits at the title screen
    const auto& frames = s.display.frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].rowText(1).substr(0, notice.size()), notice);
    EXPECT_TRUE(test::matchesGolden(frames.back(), "title_screen"));
    const auto& waits = s.keys.timedWaits();
    ASSERT_EQ(waits.size(), 3u);  // the notice, then the title's two pauses
    EXPECT_EQ(waits[0].lengthMs, 2000);
}

}  // namespace
}  // namespace zeltran
