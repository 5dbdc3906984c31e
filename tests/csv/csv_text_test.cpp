#include "csv/csv_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace zeltran {
namespace {

TEST(CsvTextTest, QuotesOnlyFieldsThatNeedIt) {
    EXPECT_EQ(csvField("BELMONT"), "BELMONT");
    EXPECT_EQ(csvField(""), "");
    EXPECT_EQ(csvField(" 1:10.2 "), " 1:10.2 ");
    EXPECT_EQ(csvField("SMITH, JR"), "\"SMITH, JR\"");
    EXPECT_EQ(csvField("THE \"FLASH\""), "\"THE \"\"FLASH\"\"\"");
    EXPECT_EQ(csvField("\""), "\"\"\"\"");
}

// What a card library holds may be anything; a file shown on a terminal
// (cat, less -r) must not have it act there, and a cell is one line.
TEST(CsvTextTest, ControlCharactersAreWrittenAsEscapesAndUtf8AsItIs) {
    const std::pair<std::string, std::string> cases[] = {
        {"two\nlines", "two\\x0alines"},
        {"cr\r", "cr\\x0d"},
        {"\x1b]52;c;SGVsbG8=\a", "\\x1b]52;c;SGVsbG8=\\x07"},
        {"A\x1b[2J,B", "\"A\\x1b[2J,B\""},
        {std::string("nul\0", 4), "nul\\x00"},
        {"del\x7f", "del\\x7f"},
        // C1 controls: CSI alone and in UTF-8; a byte that is no UTF-8.
        {"\x9b"
         "2J",
         "\\x9b2J"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"caf\xe9", "caf\\xe9"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xe2\x82", "\\xe2\\x82"},
        // Letters past ASCII, a no-break space, a sign, a backslash: as they are.
        {"JOS\xc3\x89", "JOS\xc3\x89"},
        {"\xc2\xa0\xe2\x82\xac\xf0\x9f\x90\x8e", "\xc2\xa0\xe2\x82\xac\xf0\x9f\x90\x8e"},
        {"O\\BRIEN", "O\\BRIEN"},
    };
    for (const auto& [text, field] : cases) EXPECT_EQ(csvField(text), field) << field;
}

// Each character a spreadsheet starts a formula with, first or not.
TEST(CsvTextTest, TextThatStartsLikeAFormulaGetsAnApostrophe) {
    const std::pair<const char*, const char*> cases[] = {
        {"=2+3", "'=2+3"},
        {"+SMITH", "'+SMITH"},
        {"-DASH", "'-DASH"},
        {"@HOME", "'@HOME"},
        {"\tTAB", "'\tTAB"},
        {"\rCR", "'\rCR"},
        {"=", "'="},
        {"", ""},
        {"BELMONT", "BELMONT"},
        {" =2+3", " =2+3"},
        {"A=B+C-D@E", "A=B+C-D@E"},
        {"'=2", "'=2"},
    };
    for (const auto& [text, cell] : cases) EXPECT_EQ(spreadsheetText(text), cell) << text;
}

TEST(CsvTextTest, RowsEndInCrLf) {
    EXPECT_EQ(csvRow({"a", "b,c", ""}), "a,\"b,c\",\r\n");
    EXPECT_EQ(csvRow({}), "\r\n");
}

}  // namespace
}  // namespace zeltran

namespace zeltran {
namespace {

std::vector<std::vector<std::string>> fieldsOf(const CsvRead& read) {
    std::vector<std::vector<std::string>> all;
    for (const CsvRecord& record : read.records) all.push_back(record.fields);
    return all;
}

TEST(CsvTextTest, ReadsBackWhatItWritesWithTheLineEachRecordStartsOn) {
    const std::vector<std::string> odd = {"SMITH, JR", "DAN \"DASH\"", "", "'=2+3", " blanks "};
    // Another program's file may hold a line end in a quoted field.
    const std::string text = csvRow({"a", "b"}) + csvRow(odd) + "\r\n\"two\r\nlines\"\r\n" + csvRow({"last"});
    const CsvRead read = readCsv(text);
    EXPECT_EQ(read.badLine, std::nullopt);
    EXPECT_EQ(fieldsOf(read), (std::vector<std::vector<std::string>>{{"a", "b"}, odd, {"two\r\nlines"}, {"last"}}));
    ASSERT_EQ(read.records.size(), 4u);
    EXPECT_EQ(read.records[1].line, 2);
    EXPECT_EQ(read.records[2].line, 4) << "the blank line counts";
    EXPECT_EQ(read.records[3].line, 6) << "the quoted line end counts";
}

TEST(CsvTextTest, ReadsLineFeedsAByteOrderMarkAndNoLastLineEnd) {
    const CsvRead read = readCsv("\xef\xbb\xbftrack,race\nSAR,3");
    EXPECT_EQ(fieldsOf(read), (std::vector<std::vector<std::string>>{{"track", "race"}, {"SAR", "3"}}));
}

TEST(CsvTextTest, AFirstFieldThatStartsWithAByteOrderMarkReadsBackWhole) {
    const std::vector<std::string> fields = {"\xef\xbb\xbfSAR", "3"};
    EXPECT_EQ(fieldsOf(readCsv(csvRow(fields))), (std::vector<std::vector<std::string>>{fields}));
}

TEST(CsvTextTest, AQuoteLeftOpenOrTextAfterItStopsReadingAtItsLine) {
    const struct {
        const char* text;
        int line;
        std::size_t records;
    } cases[] = {
        {"a,b\r\n\"open,c\r\nd\r\n", 2, 1},
        {"a,b\r\n\"closed\"x,c\r\n", 2, 1},
        {"a,b\r\nin\"side,c\r\n", 2, 1},
        {"\"two\nlines\"x\r\n", 2, 0},
    };
    for (const auto& c : cases) {
        const CsvRead read = readCsv(c.text);
        EXPECT_EQ(read.badLine, c.line) << c.text;
        EXPECT_EQ(read.records.size(), c.records) << c.text;
    }
}

}  // namespace
}  // namespace zeltran
