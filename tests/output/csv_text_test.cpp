#include "output/csv_text.hpp"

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
