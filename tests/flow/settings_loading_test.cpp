#include "flow/settings_loading.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/session.hpp"
#include "support/settings_records.hpp"

namespace zeltran {
namespace {

using test::enabled;
using test::record;
using test::records;
using test::Session;

const std::string notice = "ZELTRAN.CFG could not be read -- using the standard settings.";
// Only the pause is out of range: the factors of the file are used.
const std::string pauseNotice = "ZELTRAN.CFG: the pause value is out of range -- using 3 seconds.";

// A first record that states 300 bytes and holds 126 blanks: read past its
// end, it would take the next record's length bytes "55" as its number.
std::string overlongRecord() {
    std::string bytes = record(std::string(126, ' '), 300);
    bytes += record("90", 0x3535);  // "55" as a length
    bytes += record("3") + record("1");
    return bytes;
}

// What reading the file gives: nothing when it cannot be read (a folder, a
// pipe, a link into a missing folder, no permission), else its bytes (a
// missing file is created empty).
constexpr std::nullopt_t unreadable = std::nullopt;

struct Case {
    const char* name;
    std::optional<std::string> bytes;
    float sprintFactor;
    float routeFactor;
    std::int16_t displayPause;
    bool notice;
};

TEST(Settings, FromTheFile) {
    const std::string defaultsFile = records({"100", "100", "3", "1"});
    const std::string huge = enabled("120", "90", "5") + std::string(1 << 20, '7');
    const std::string upToTheFlag = enabled("120", "90", "5").substr(0, 3 * 128 + 3);
    const Case cases[] = {
        {"no file", "", 100, 100, 3, false},
        {"the defaults written out", defaultsFile, 100, 100, 3, false},
        {"flag 1 and a blank", records({"120", "90", "99", "1 "}), 100, 100, 3, false},
        {"flag 0", records({"120", "90", "99", "0"}), 100, 100, 3, false},
        {"empty flag", records({"120", "90", "99", ""}), 100, 100, 3, false},
        {"120 90 99: wait for a key", enabled("120", "90", "99"), 120, 90, 0, false},
        {"pause 0: not shown", enabled("100", "100", "0"), 100, 100, -1, false},
        {"pause 2.9", enabled("100", "100", "2.9"), 100, 100, 2, false},
        {"pause -0.5", enabled("100", "100", "-0.5"), 100, 100, -1, false},
        {"pause -7 stays", enabled("100", "100", "-7"), 100, 100, -7, false},
        {"pause 99.5", enabled("100", "100", "99.5"), 100, 100, 0, false},
        {"pause 32767.9", enabled("100", "100", "32767.9"), 100, 100, 32767, false},
        {"pause -32768", enabled("100", "100", "-32768"), 100, 100, -32768, false},
        {"pause 32768", enabled("120", "90", "32768"), 120, 90, 3, true},
        {"pause -32768.5", enabled("120", "90", "-32768.5"), 120, 90, 3, true},
        {"pause 1e9", enabled("120", "90", "1e9"), 120, 90, 3, true},
        {"texts that are no numbers", enabled("abc", "", "4 seconds"), 0, 0, 4, false},
        {"factors with rubbish after them", enabled(" 85.5x", "-100", "3"), 85.5f, -100, 3, false},
        {"a record length of 300", overlongRecord(), 0, 90, 3, false},
        {"a 3-byte file",
         std::string("\x01\x00"
                     "1",
                     3),
         100, 100, 3, false},
        {"a file ending with the flag", upToTheFlag, 120, 90, 5, false},
        {"the flag cut off", upToTheFlag.substr(0, upToTheFlag.size() - 1), 100, 100, 3, false},
        {"a huge file", huge, 120, 90, 5, false},
        {"a file that cannot be read", unreadable, 100, 100, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.settingsFile.bytes = c.bytes;
        const Settings settings = loadSettings(s.console);
        EXPECT_EQ(settings.sprintFactor, c.sprintFactor);
        EXPECT_EQ(settings.routeFactor, c.routeFactor);
        EXPECT_EQ(settings.displayPause, c.displayPause);

        const auto& waits = s.keys.timedWaits();
        if (c.notice) {
            // A file that could be read can only have a pause out of range.
            EXPECT_EQ(s.row(1), c.bytes ? pauseNotice : notice);
            ASSERT_EQ(waits.size(), 1u);
            EXPECT_EQ(waits[0].lengthMs, 2000);
        } else {
            EXPECT_EQ(s.text(), std::string(24, '\n'));
            EXPECT_TRUE(waits.empty());
        }

        EXPECT_EQ(s.settingsFile.reads, 1);
    }
}

TEST(Settings, TheNoticeComesBeforeTheTitleScreen) {
    Session s;
    s.settingsFile.bytes = unreadable;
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
