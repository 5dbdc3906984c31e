// --backtest over a library of six races on a real SQLite file, its plain
// lines worked out by hand.
#include <gtest/gtest.h>

#include "betting/backtest_text.hpp"
#include "csv/csv_text.hpp"
#include "stats/hand_worked_library.hpp"
#include "stats_modes/stats_modes.hpp"
#include "stats_modes/stored_library.hpp"
#include "support/columns.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

// The hand-worked six races, a day each, with the final odds of every
// starter: the favourites are A, A, A and B tied, A, A, A.
std::vector<StoredRace> sixRacesWithOdds() {
    std::vector<StatsRace> races = test::handWorkedLibrary();
    const std::vector<std::vector<double>> odds = {
        {2.0, 3.0, 5.0, 9.0}, {1.5, 2.5, 4.0, 8.0}, {2.0, 2.0, 6.0, 7.0},
        {1.0, 1.2, 3.0},      {2.0, 3.0, 4.0, 5.0}, {1.5, 5.0, 3.0, 10.0},
    };
    std::vector<StoredRace> stored;
    for (std::size_t r = 0; r < races.size(); ++r) {
        for (std::size_t h = 0; h < odds[r].size(); ++h) races[r].horses[h].finalOdds = odds[r][h];
        stored.push_back(test::storedOf(races[r]));
    }
    return stored;
}

std::string backtestOf(const std::filesystem::path& file, bool csv) {
    SqliteCardLibrary library(file, SqliteCardLibrary::Use::read);
    StatsRequest request;
    request.csv = csv;
    std::string out;
    writeBacktest(library, request, [&](std::string_view text) { out += text; });
    return out;
}

TEST(BacktestMode, ThePlainLinesOfSixRacesWorkedByHand) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / "cards.sqlite";
    {
        SqliteCardLibrary library(file);
        test::storeWithResults(library, sixRacesWithOdds());
    }
    const std::string csv = backtestOf(file, true);
    const CsvRead read = readCsv(csv);
    ASSERT_FALSE(read.badLine) << csv;
    std::vector<std::vector<std::string>> rows;
    for (const CsvRecord& record : read.records) rows.push_back(record.fields);
    ASSERT_GE(rows.size(), 4U);
    EXPECT_EQ(csv.substr(0, csv.find('\r')), backtestCsvColumns);
    // every-horse: 23 bets, one or two winners a race but none in race 5.
    // The net runs up to 4.40 at the first bet and down to -10.40 after
    // race 5: a drawdown of 14.80.
    // favourite: A in each race and B beside A in race 3; the net falls from
    // 4.40 to 0.40 once.
    // top-pcr: the same but B in race 6, where A wins.
    const std::vector<std::vector<std::string>> expected = {
        {"every-horse", "", "23", "6", "46.00", "40.20", "-0.126", "14.80"},
        {"favourite", "", "7", "4", "14.00", "30.40", "1.171", "4.00"},
        {"top-pcr", "", "7", "3", "14.00", "17.80", "0.271", "4.00"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string>& row = rows[i + 1];
        ASSERT_EQ(row.size(), 10U);
        const std::vector<std::string> got = {row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[9]};
        EXPECT_EQ(got, expected[i]);
        EXPECT_LE(std::stod(row[7]), std::stod(row[6])) << row[0];
        EXPECT_GE(std::stod(row[8]), std::stod(row[6])) << row[0];
    }
    // Six races are too few for a model: its lines make no bet, and say no ROI.
    for (std::size_t i = 4; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][2], "0") << rows[i][0];
        EXPECT_EQ(rows[i][6], "") << rows[i][0];
    }
    // The same library gives the same figures, the bootstrap's to the digit.
    EXPECT_EQ(backtestOf(file, true), csv);
    const std::string text = backtestOf(file, false);
    EXPECT_NE(text.find("The model never had 100 races before a day"), std::string::npos) << text;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_LE(test::columns(text.substr(start, end - start)), 80U) << text.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace
}  // namespace zeltran
