// The journal lines of a race's answers, as the card library records them.
#include <gtest/gtest.h>

#include "feed/race_lines.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran {
namespace {

TEST(RaceLines, FromTheFirstTryAtTheRaceNumberToTheLastAnswerTaken) {
    scripted::JournalText file;
    RaceLines lines;
    CountedJournalStore store(file, 2, lines);
    EXPECT_EQ(lines.firstLine(), 0);
    // Lines 3 to 9: the track, a race number refused and typed again, a horse.
    store.append("track: SAR\nrace-date: 08/14/26\n");
    store.append("race-number: abc\n");
    store.append("race-number: 3\n");
    store.append("race-length: 3\nname: Lantern\nanother-horse: n\n");
    EXPECT_EQ(lines.firstLine(), 5);
    EXPECT_EQ(lines.lastLine(), 9);
    EXPECT_TRUE(store.appended());
    EXPECT_EQ(file.text.substr(0, 11), "track: SAR\n");

    // The next race begins at its own race number.
    store.append("hard-copy: n\nanother-race: y\nrace-number: 4\n");
    EXPECT_EQ(lines.firstLine(), 12);
    EXPECT_EQ(lines.lastLine(), 12);
}

// The run's notice of a journal that stopped asks the store it was given.
TEST(RaceLines, TheCountingStoreStopsWithTheStoreItCounts) {
    struct StoppingStore : JournalStore {
        void append(std::string_view) override { stopped_ = true; }
        bool stopped() const override { return stopped_; }
        bool stopped_ = false;
    } file;
    RaceLines lines;
    CountedJournalStore store(file, 0, lines);
    EXPECT_FALSE(store.stopped());
    store.append("track: SAR\n");
    EXPECT_TRUE(store.stopped());
}

}  // namespace
}  // namespace zeltran
