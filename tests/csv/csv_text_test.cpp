#include "csv/csv_text.hpp"

#include <gtest/gtest.h>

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
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(csvField("cr\r"), "\"cr\r\"");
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
    const std::vector<std::string> odd = {"SMITH, JR", "DAN \"DASH\"", "two\r\nlines", "", "'=2+3", " blanks "};
    const std::string text = csvRow({"a", "b"}) + csvRow(odd) + "\r\n" + csvRow({"last"});
    const CsvRead read = readCsv(text);
    EXPECT_EQ(read.badLine, std::nullopt);
    EXPECT_EQ(fieldsOf(read), (std::vector<std::vector<std::string>>{{"a", "b"}, odd, {"last"}}));
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[1].line, 2);
    EXPECT_EQ(read.records[2].line, 5) << "the quoted line end counts, the blank line too";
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
