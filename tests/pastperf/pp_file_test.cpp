// The reader of the past-performance layout: the fields it takes, and the
// files it refuses, each with the line that refuses it.
#include <gtest/gtest.h>

#include <string>

#include "pastperf/pp_file.hpp"
#include "support/pp_fixture_card.hpp"

namespace zeltran::pastperf {
namespace {

using testing::ppFile;
using testing::PpLine;

PpLine horse(const std::string& name) {
    return PpLine("SAR", "20230805", 4, "-1870", "62000", name)
        .morningLine("4.50")
        .workout(0, {"20230801", "-35.40", "-660"})
        .past(0, {"20230715",
                  "31",
                  "1320",
                  "8",
                  "Steadied, evenly",
                  "55000",
                  {"3", "2", "1", "1"},
                  {"1.25", ".5", "2", "3.75"},
                  "17",
                  "22.40",
                  "45.60",
                  "",
                  "71.20"})
        .past(1, {"20230614", "", "1650", "12", "", "", {"X", "?", "", "*"}, {"", "", "", ""}, "-3", "", "", "", ""});
}

TEST(PastPerformanceFile, TheFieldsItTakes) {
    // A byte order mark, CR LF and LF line ends, a blank line, a quoted comma.
    const std::string file = "\xEF\xBB\xBF" + horse("FIRST").str() + "\r\n\r\n" + horse("DOE, JANE").str() + "\n";
    const PpRead read = readPastPerformances(file);
    ASSERT_FALSE(read.problem()) << read.problem()->why;
    const PpCard& card = *read;
    EXPECT_EQ(card.track, "SAR");
    EXPECT_EQ(card.date.typed(), "08/05/2023");
    ASSERT_EQ(card.entries.size(), 2u);
    const Entry& e = card.entries[0];
    EXPECT_EQ(e.line, 1);
    EXPECT_EQ(card.entries[1].line, 3);
    EXPECT_EQ(card.entries[1].name, "DOE, JANE");
    EXPECT_EQ(e.raceNumber, 4);
    EXPECT_EQ(e.yards, 1870) << "an about distance is its length";
    EXPECT_EQ(e.purse, 62000);
    EXPECT_EQ(e.morningLine, 450);
    ASSERT_EQ(e.workouts.size(), 1u);
    EXPECT_EQ(e.workouts[0].date.typed(), "08/01/2023");
    EXPECT_TRUE(e.workouts[0].bestOfDay);
    EXPECT_EQ(e.workouts[0].yards, 660);
    EXPECT_EQ(card.date.dayNumber - e.workouts[0].date.dayNumber, 4);

    const PastRace& r = e.past[0];
    EXPECT_EQ(r.date->typed(), "07/15/2023");
    EXPECT_EQ(r.daysSincePrevious, 31);
    EXPECT_EQ(r.yards, 1320);
    EXPECT_EQ(r.entrants, 8);
    EXPECT_EQ(r.tripComment, "Steadied, evenly");
    EXPECT_EQ(r.purse, 55000);
    EXPECT_EQ(r.calls[firstCall].position, 3);
    EXPECT_EQ(r.calls[finishCall].position, 1);
    EXPECT_EQ(r.calls[firstCall].lengths, 125);
    EXPECT_EQ(r.calls[secondCall].lengths, 50);
    EXPECT_EQ(r.calls[stretchCall].lengths, 200);
    EXPECT_EQ(r.calls[finishCall].lengths, 375);
    EXPECT_EQ(r.trackVariant, 17);
    EXPECT_EQ(r.twoFurlongs, 2240);
    EXPECT_EQ(r.fourFurlongs, 4560);
    EXPECT_EQ(r.sixFurlongs, std::nullopt);
    EXPECT_EQ(r.finalTime, 7120);

    // Letters for calls missed are no positions; empty fields are nothing.
    const PastRace& older = e.past[1];
    for (const CallLine& call : older.calls) EXPECT_EQ(call.position, std::nullopt);
    EXPECT_EQ(older.daysSincePrevious, std::nullopt);
    EXPECT_EQ(older.purse, std::nullopt);
    EXPECT_EQ(older.trackVariant, -3);
    EXPECT_FALSE(e.past[2].date);
}

std::string withField(int field, const std::string& value) { return horse("X").number(field, value).str() + "\r\n"; }

TEST(PastPerformanceFile, FilesItRefusesWithTheirLine) {
    const std::string good = horse("GOOD").str() + "\r\n";
    const std::string cut = horse("CUT").str();
    const struct {
        std::string file;
        int line;
        std::string why;
    } cases[] = {
        {good + horse("SHORT").str(1434) + "\r\n", 2, "1434 fields, where a line of this layout has 1435"},
        {good + horse("LONG").str() + ",\r\n", 2, "1436 fields, where a line of this layout has 1435"},
        {good + cut.substr(0, cut.find("\"CUT\"") + 5), 2,
         "the file ends in the middle of this line, after 45 of 1435 fields"},
        {good + cut.substr(0, cut.find("\"CUT\"") + 3), 2, "the file ends in the middle of this line"},
        {horse("OPEN").text(396, "never closed\"x").str() + "\r\n", 1, "text after the closing quote of field 396"},
        {withField(256, "\"20230230\""), 1, "field 256 is not a date: 20230230"},
        {withField(102, "2023081"), 1, "field 102 is not a date: 2023081"},
        {withField(2, "\"\""), 1, "field 2 holds no date"},
        {withField(346, "-3"), 1, "field 346 is a negative count: -3"},
        {withField(616, "\"-1\""), 1, "field 616 is a negative count: -1"},
        {withField(556, "-55000"), 1, "field 556 is a negative count: -55000"},
        {withField(346, "120"), 1, "field 346 is out of range: 120"},
        {withField(12, "abc"), 1, "field 12 is not a number: abc"},
        {withField(896, "45.605"), 1, "field 896 is not a number: 45.605"},
        {withField(866, "17.5"), 1, "field 866 is not a whole number: 17.5"},
        {withField(586, "\"1st\""), 1, "field 586 is neither a position nor the letter of a call missed: 1st"},
        {withField(3, ""), 1, "field 3 holds no race number"},
        {good +
             std::string("\x7f"
                         "ELF\x02\x01\x01",
                         7) +
             "\r\n",
         2, "a byte 0x7F that no text holds: this is no past-performance file"},
        {good + "PK\x03\x04" + good, 2, "a byte 0x03 that no text holds: this is no past-performance file"},
        {good + std::string(1, '\0') + good, 2, "a byte 0x00 that no text holds: this is no past-performance file"},
        {good + PpLine("SAR", "20230806", 5, "1320", "1", "NEXT DAY").str() + "\r\n", 2,
         "a horse of another card (SAR 08/06/2023, after SAR 08/05/2023): a file holds one card"},
        {"", 0, "no horse in the file"},
        {"\r\n\r\n", 0, "no horse in the file"},
    };
    for (const auto& c : cases) {
        const PpRead read = readPastPerformances(c.file);
        ASSERT_TRUE(read.problem()) << c.why;
        EXPECT_FALSE(read);
        EXPECT_EQ(read.problem()->line, c.line) << c.why;
        EXPECT_EQ(read.problem()->why, c.why);
    }
}

TEST(PastPerformanceFile, AFileLargerThanAnyCard) {
    const std::string line = horse("MANY").str() + "\r\n";
    std::string file = line;
    while (file.size() <= largestFile) file += file;
    const PpRead read = readPastPerformances(file);
    ASSERT_TRUE(read.problem());
    EXPECT_EQ(read.problem()->line, static_cast<int>(largestFile / line.size()) + 1);
    EXPECT_EQ(read.problem()->why, "the file goes on past 32 MB, further than any card");
}

TEST(PastPerformanceFile, FaultTextNamesFileAndLine) {
    EXPECT_EQ(faultText("cards/SAR0805.DRF", {3, "field 256 is not a date: 2023"}),
              "cards/SAR0805.DRF: line 3: field 256 is not a date: 2023");
    EXPECT_EQ(faultText("empty\x01.DRF", {0, "no horse in the file"}), "empty\\x01.DRF: no horse in the file");
}

}  // namespace
}  // namespace zeltran::pastperf
