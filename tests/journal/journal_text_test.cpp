#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "journal/journal_format.hpp"
#include "journal/journal_reader.hpp"

namespace zeltran {
namespace {

std::string journalOf(const std::string& lines) { return journalHeader() + lines; }

struct LineCase {
    std::string answer;
    std::string line;  // as written
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << '[' << c.answer << ']'; }

class JournalLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(JournalLineTest, WritesReadablyAndReadsBackExactly) {
    const std::string line = journalLine("name", GetParam().answer);
    EXPECT_EQ(line, GetParam().line);
    const JournalRead read = readJournal(journalOf(line));
    ASSERT_FALSE(read.stop) << journalFaultText(read.stop->fault);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].key, "name");
    EXPECT_EQ(read.entries[0].answer, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Answers, JournalLineTest,
                         testing::Values(LineCase{"river lantern", "name: river lantern\n"},
                                         LineCase{"Smith, Jr", "name: Smith, Jr\n"},
                                         LineCase{"#1 son", "name: #1 son\n"},
                                         LineCase{"a \"b\" c\\", "name: a \"b\" c\\\n"}, LineCase{"", "name: \"\"\n"},
                                         LineCase{" ", "name: \" \"\n"}, LineCase{"  lead", "name: \"  lead\"\n"},
                                         LineCase{"trail  ", "name: \"trail  \"\n"},
                                         LineCase{"\"Smith, Jr\"", "name: \"\\\"Smith, Jr\\\"\"\n"},
                                         LineCase{"\" \\ ", "name: \"\\\" \\\\ \"\n"},
                                         LineCase{std::string(255, 'x'), "name: " + std::string(255, 'x') + "\n"}));

TEST(JournalLineTest, EveryTypableCharacterRoundTrips) {
    std::string all;
    for (char c = ' '; c <= '~'; ++c) all += c;
    for (const std::string& answer : {all, all.substr(1) + ' ', '"' + all}) {
        const JournalRead read = readJournal(journalOf(journalLine("track", answer)));
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(read.entries[0].answer, answer);
    }
}

TEST(JournalReaderTest, ReadsEntriesAroundNotesBlankLinesAndEditorLineEnds) {
    const std::string text =
        "zeltran card journal 1\r\n"
        "# typed at the track\n"
        "track: belmont\n"
        "\n"
        "   # the date was wrong; fixed by hand\n"
        "  race-date:   12/19/26  \r\n"
        "name:\t\"  two  \"\t\n"
        "name:\n";
    const JournalRead read = readJournal(text);
    ASSERT_FALSE(read.stop);
    ASSERT_EQ(read.entries.size(), 4u);
    EXPECT_EQ(read.entries[0].key, "track");
    EXPECT_EQ(read.entries[0].answer, "belmont");
    EXPECT_EQ(read.entries[0].line, 3);
    EXPECT_EQ(read.entries[1].key, "race-date");
    EXPECT_EQ(read.entries[1].answer, "12/19/26");
    EXPECT_EQ(read.entries[1].line, 6);
    EXPECT_EQ(read.entries[2].answer, "  two  ");
    EXPECT_EQ(read.entries[3].answer, "");
    EXPECT_EQ(read.entries[3].end, text.size());
    EXPECT_EQ(text.substr(0, read.entries[0].end), "zeltran card journal 1\r\n# typed at the track\ntrack: belmont\n");
}

// A read holds its own answers, keys and notes: neither the text it was
// read from nor the read it was copied from need outlive it. Keys that no
// question has keep their own names, each its own.
TEST(JournalReaderTest, AReadOutlivesItsTextAndKeysOfNoQuestionKeepTheirNames) {
    std::optional<JournalRead> copy;
    {
        auto text = std::make_unique<std::string>(
            "zeltran card journal 1\n"
            "name: \"a \\\"quoted\\\" name\"\n"
            "# a note\n"
            "zz-old-key: 1\n"
            "track: belmont\n"
            "yy-other: \n"
            "zz-old-key: 3\n");
        const auto read = std::make_unique<JournalRead>(readJournal(*text));
        text.reset();
        copy = *read;
    }
    ASSERT_FALSE(copy->stop);
    struct Expected {
        std::string_view key;
        std::string_view answer;
        int line;
        std::size_t start;
        std::size_t end;
    };
    const Expected expected[] = {{"name", "a \"quoted\" name", 2, 23, 49},
                                 {"zz-old-key", "1", 4, 58, 72},
                                 {"track", "belmont", 5, 72, 87},
                                 {"yy-other", "", 6, 87, 98},
                                 {"zz-old-key", "3", 7, 98, 112}};
    ASSERT_EQ(copy->entries.size(), std::size(expected));
    std::size_t i = 0;
    for (const JournalEntry& entry : copy->entries) {
        EXPECT_EQ(entry.key, expected[i].key) << i;
        EXPECT_EQ(entry.answer, expected[i].answer) << i;
        EXPECT_EQ(entry.line, expected[i].line) << i;
        EXPECT_EQ(entry.start, expected[i].start) << i;
        EXPECT_EQ(entry.end, expected[i].end) << i;
        ++i;
    }
    ASSERT_EQ(copy->notes.size(), 1u);
    EXPECT_EQ(copy->notes[0].text, "a note");
    EXPECT_EQ(copy->notes[0].line, 3);
}

TEST(JournalReaderTest, HeaderAloneIsAJournalWithNoAnswers) {
    const JournalRead read = readJournal(journalHeader());
    EXPECT_FALSE(read.stop);
    EXPECT_TRUE(read.entries.empty());
    EXPECT_EQ(read.endLine, 4);
}

struct FaultCase {
    std::string name;
    std::string text;
    JournalFault fault;
    int line;
    std::size_t entriesBefore;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class JournalFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(JournalFaultTest, StopsAtTheLineAndKeepsWhatCameBefore) {
    const FaultCase& c = GetParam();
    const JournalRead read = readJournal(c.text);
    ASSERT_TRUE(read.stop);
    EXPECT_EQ(read.stop->fault, c.fault) << journalFaultText(read.stop->fault);
    EXPECT_EQ(read.stop->line, c.line);
    EXPECT_EQ(read.entries.size(), c.entriesBefore);
    // Everything before the bad line reads as a good journal.
    if (c.line > 1) {
        const JournalRead before = readJournal(c.text.substr(0, read.stop->start));
        EXPECT_FALSE(before.stop);
        EXPECT_EQ(before.entries.size(), c.entriesBefore);
    }
}

const std::string good = "zeltran card journal 1\ntrack: belmont\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, JournalFaultTest,
    testing::Values(
        FaultCase{"EmptyFile", "", JournalFault::notAJournal, 1, 0},
        FaultCase{"OtherText", "track: belmont\n", JournalFault::notAJournal, 1, 0},
        FaultCase{"Binary",
                  std::string("\x7f"
                              "ELF\x02\x01\x01\0\0\n",
                              10),
                  JournalFault::notAJournal, 1, 0},
        FaultCase{"OtherVersion", "zeltran card journal 9\ntrack: belmont\n", JournalFault::unknownVersion, 1, 0},
        FaultCase{"NulByte", good + std::string("name: a\0b\n", 10), JournalFault::notText, 3, 1},
        FaultCase{"ControlByte", good + "name: \x1b[A\n", JournalFault::notText, 3, 1},
        FaultCase{"CutLastLine", good + "name: riv", JournalFault::cutShort, 3, 1},
        FaultCase{"CutInsideQuotes", good + "name: \"riv", JournalFault::cutShort, 3, 1},
        FaultCase{"CutBeforeTheColon", good + "na", JournalFault::cutShort, 3, 1},
        FaultCase{"CutFormatLine", "zeltran card journal 1", JournalFault::cutShort, 1, 0},
        FaultCase{"NoColon", good + "name river lantern\n", JournalFault::noKey, 3, 1},
        FaultCase{"CapitalKey", good + "Name: river lantern\n", JournalFault::noKey, 3, 1},
        FaultCase{"EmptyKey", good + ": river lantern\n", JournalFault::noKey, 3, 1},
        FaultCase{"OpenQuote", good + "name: \"river\n", JournalFault::badQuotes, 3, 1},
        FaultCase{"UnknownEscape", good + "name: \"ri\\ver\"\n", JournalFault::badQuotes, 3, 1},
        FaultCase{"TextAfterQuote", good + "name: \"river\" lantern\n", JournalFault::badQuotes, 3, 1},
        FaultCase{"TooLong", good + "name: " + std::string(256, 'x') + "\n", JournalFault::tooLong, 3, 1},
        FaultCase{"Accented", good + "name: caf\xc3\xa9\n", JournalFault::untypable, 3, 1},
        FaultCase{"TabInside", good + "name: a\tb\n", JournalFault::untypable, 3, 1},
        // An old Mac editor's line ends make the whole file its first line.
        FaultCase{"LoneCarriageReturns", "zeltran card journal 1\rtrack: belmont\r", JournalFault::loneCr, 1, 0},
        FaultCase{"LoneCarriageReturnInALine", good + "name: a\rrace-date: 06/15/94\n", JournalFault::loneCr, 3, 1},
        FaultCase{"ByteOrderMark", "\xef\xbb\xbfzeltran card journal 1\ntrack: belmont\n", JournalFault::byteOrderMark,
                  1, 0}),
    [](const testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

const JournalHeader sampleHeader{"/home/ann/cards", {SettingsFileState::read, {"120", "90", "99", "1"}}};

TEST(JournalHeaderTest, VersionTwoReadsItsHeaderAndTheSameAnswersAsVersionOne) {
    const std::string answers = journalLine("track", "belmont") + "# a note\n" + journalLine("name", " Dan \"Dash\"");
    const JournalRead one = readJournal(journalHeader() + answers);
    const JournalRead two = readJournal(journalHeader(sampleHeader) + answers);
    ASSERT_FALSE(two.stop) << journalFaultText(two.stop->fault) << " at line " << two.stop->line;
    EXPECT_EQ(one.version, 1);
    EXPECT_FALSE(one.header);
    EXPECT_EQ(two.version, 2);
    EXPECT_EQ(two.header, sampleHeader);
    ASSERT_EQ(two.entries.size(), one.entries.size());
    for (std::size_t i = 0; i < one.entries.size(); ++i) {
        EXPECT_EQ(two.entries[i].key, one.entries[i].key);
        EXPECT_EQ(two.entries[i].answer, one.entries[i].answer);
    }
}

TEST(JournalHeaderTest, VersionThreeIsVersionTwoWithMorningLinesAndItsNotesAreKept) {
    const std::string answers = journalLine("name", "LANTERN") + journalLine("morning-line", "3.50") +
                                "# from the file: entrants 8 + 10\n" + journalLine("races-used", "2");
    const JournalRead three = readJournal(journalHeader(sampleHeader, 3) + answers);
    ASSERT_FALSE(three.stop) << journalFaultText(three.stop->fault) << " at line " << three.stop->line;
    EXPECT_EQ(three.version, 3);
    EXPECT_EQ(three.header, sampleHeader);
    ASSERT_EQ(three.entries.size(), 3u);
    EXPECT_EQ(three.entries[1].key, "morning-line");
    ASSERT_FALSE(three.notes.empty());
    const JournalNote& last = three.notes.back();
    EXPECT_EQ(last.text, "from the file: entrants 8 + 10");
    EXPECT_EQ(last.line, three.entries[2].line - 1);
    EXPECT_TRUE(journalHeader(sampleHeader, 3).starts_with("zeltran card journal 3\n"));
}

TEST(JournalHeaderTest, AnyBytesInTheFolderAndTheRecordsReadBackExactly) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    const JournalHeader headers[] = {
        {"", {SettingsFileState::missing, {}}},
        {"/tmp/a folder \"quoted\" \\ ", {SettingsFileState::unreadable, {}}},
        {"/tmp/\x1b[31mred\nnew line\xff",
         {SettingsFileState::read, {everyByte, " 120 ", "\"", std::string(126, '\0')}}},
    };
    for (const JournalHeader& header : headers) {
        const std::string text = journalHeader(header);
        const JournalRead read = readJournal(text + "track: x\n");
        ASSERT_FALSE(read.stop) << text;
        EXPECT_EQ(read.header, header) << text;
        // Escaped, the header is plain text: one line a field.
        for (const char c : text) EXPECT_TRUE(c == '\n' || isTypable(c)) << text;
        EXPECT_EQ(read.entries.size(), 1u);
    }
    EXPECT_EQ(journalHeaderLine("folder", "/tmp/\x1b[1m"), "folder: \"/tmp/\\x1b[1m\"\n");
}

TEST(JournalHeaderTest, AHeaderThatDoesNotReadStopsAtItsLine) {
    const std::string format = std::string(journalFormatLine2) + "\n";
    const std::string whole = journalHeader(sampleHeader);
    const std::string first = format + "folder: /home/ann\n";
    const struct {
        const char* name;
        std::string text;
        JournalFault fault;
        int line;
    } cases[] = {
        {"no header", format + "track: belmont\n", JournalFault::badHeader, 2},
        {"nothing after the format line", format, JournalFault::badHeader, 2},
        {"the header ends early", first + "settings-file: read\n", JournalFault::badHeader, 4},
        {"out of order", first + "sprint-factor: 100\n", JournalFault::badHeader, 3},
        {"an unknown state of the file", first + "settings-file: lost\n", JournalFault::badHeader, 3},
        {"a bad escape", format + "folder: \"/tmp/\\x1\"\n", JournalFault::badHeader, 2},
        {"cut inside the header", whole.substr(0, whole.size() - 3), JournalFault::cutShort, 11},
        {"a control byte in it", format + "folder: /tmp/\x1b\n", JournalFault::notText, 2},
    };
    for (const auto& c : cases) {
        const JournalRead read = readJournal(c.text);
        ASSERT_TRUE(read.stop) << c.name;
        EXPECT_EQ(read.stop->fault, c.fault) << c.name << ": " << journalFaultText(read.stop->fault);
        EXPECT_EQ(read.stop->line, c.line) << c.name;
        EXPECT_FALSE(read.header) << c.name;
        EXPECT_TRUE(read.entries.empty()) << c.name;
    }
}

TEST(JournalReaderTest, NotesMayHoldAnyText) {
    const JournalRead read = readJournal(good + "# café, \"quoted\", \\ and a tab\there\n");
    EXPECT_FALSE(read.stop);
    EXPECT_EQ(read.entries.size(), 1u);
}

}  // namespace
}  // namespace zeltran
