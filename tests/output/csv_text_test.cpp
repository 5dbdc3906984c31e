#include "output/csv_text.hpp"

#include <gtest/gtest.h>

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

TEST(CsvTextTest, RowsEndInCrLf) {
    EXPECT_EQ(csvRow({"a", "b,c", ""}), "a,\"b,c\",\r\n");
    EXPECT_EQ(csvRow({}), "\r\n");
}

}  // namespace
}  // namespace zeltran
