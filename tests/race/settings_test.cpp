#include "race/settings.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/settings_records.hpp"

namespace zeltran {
namespace {

using test::enabled;
using test::records;

TEST(SettingsBytes, TheDefaultsFileIsFourRecords) {
    const std::string bytes = records({"100", "100", "3", "1"});
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x03\x00"
                                              "100",
                                              5));
    EXPECT_EQ(bytes.substr(128, 5), std::string("\x03\x00"
                                                "100",
                                                5));
    EXPECT_EQ(bytes.substr(256, 3), std::string("\x01\x00"
                                                "3",
                                                3));
    EXPECT_EQ(bytes.substr(384, 3), std::string("\x01\x00"
                                                "1",
                                                3));
}

TEST(SettingsBytes, OnlyTheFourRecordsAreRead) {
    const std::string bytes = enabled("120", "90", "5");
    const SettingsRead plain = parseSettings(bytes);
    const SettingsRead longer = parseSettings(bytes + records({"1", "1", "1", "1"}));
    EXPECT_EQ(longer.settings.sprintFactor, plain.settings.sprintFactor);
    EXPECT_EQ(longer.settings.routeFactor, plain.settings.routeFactor);
    EXPECT_EQ(longer.settings.displayPause, plain.settings.displayPause);
    EXPECT_FALSE(parseSettings("").pauseOutOfRange);
    EXPECT_EQ(parseSettings("").settings.pauseValue, 3.0f);
}

}  // namespace
}  // namespace zeltran
