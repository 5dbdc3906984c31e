// --import-results into a card library on a real SQLite file: a good file
// gives every race its results in one transaction, a bad line none.
#include <gtest/gtest.h>

#include "library/library_fixtures.hpp"
#include "library/sqlite_card_library.hpp"
#include "results/results_import.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::sampleRace;

const std::string header = "track,date,race,horse,finish,win,place,show\r\n";

class ResultsImportTest : public testing::Test {
protected:
    void SetUp() override {
        library_.emplace(dir_.path() / "cards.sqlite");
        for (std::int16_t race = 1; race <= 2; ++race) library_->store(sampleRace(race, 3));
    }
    SqliteCardLibrary& library() { return *library_; }
    std::vector<std::optional<RaceResults>> results() {
        std::vector<std::optional<RaceResults>> all;
        for (const StoredRace& race : library_->races()) all.push_back(race.results);
        return all;
    }

private:
    test::TempDir dir_;
    std::optional<SqliteCardLibrary> library_;
};

TEST_F(ResultsImportTest, AGoodFileGivesEachRaceItsResults) {
    // A dead heat for 2nd in race 1, a scratch in race 2; names in any case,
    // quotes, blanks around cells, a show not paid.
    const std::string csv = header +
                            "saratoga,08/14/26,1,Horse 1-1,1,12.40,6.20,4.00\r\n"
                            "SARATOGA,8/14/26,1,\"HORSE 1-2\",2,,3.80,2.60\r\n"
                            "SARATOGA,08/14/26,1,HORSE 1-3 , 2 ,,$4.10,\r\n"
                            "SARATOGA,08/14/26,2,HORSE 2-2,s,,,\r\n"
                            "SARATOGA,08/14/26,2,HORSE 2-1,4,,,\n";
    const ResultsImport import = importResults(csv, library());
    EXPECT_EQ(import.problem, std::nullopt);
    EXPECT_EQ(import.races, 2);
    EXPECT_EQ(results()[0], (RaceResults{3,
                                         {{1, 1, false, 1240, 620, 400},
                                          {2, 2, false, std::nullopt, 380, 260},
                                          {3, 2, false, std::nullopt, 410, std::nullopt}}}));
    EXPECT_EQ(results()[1], (RaceResults{4, {{1, 4, false, {}, {}, {}}, {2, std::nullopt, true, {}, {}, {}}}}));
}

TEST_F(ResultsImportTest, ABadLineImportsNothingAndIsNamed) {
    const std::string good = "SARATOGA,08/14/26,1,HORSE 1-1,1,12.40,6.20,4.00\r\n";
    const struct {
        std::string lines;
        std::string problem;
    } cases[] = {
        {"SARATOGA,08/14/26,9,HORSE 1-1,1,,,\r\n", "line 3: no race 9 at SARATOGA on 08/14/26 in the card library"},
        {"BELMONT,08/14/26,1,HORSE 1-1,1,,,\r\n", "line 3: no race 1 at BELMONT on 08/14/26 in the card library"},
        {"SARATOGA,08/15/26,1,HORSE 1-1,1,,,\r\n", "line 3: no race 1 at SARATOGA on 08/15/26 in the card library"},
        {"SARATOGA,08/14/26,2,HORSE 1-2,1,,,\r\n",
         "line 3: no rated horse HORSE 1-2 in race 2 at SARATOGA on 08/14/26 in the card library"},
        {"SARATOGA,02/30/26,1,HORSE 1-2,2,,,\r\n", "line 3: \"02/30/26\" is no date (mm/dd/yy)"},
        {"SARATOGA,08/14/26,one,HORSE 1-2,2,,,\r\n", "line 3: \"one\" is no race number"},
        {"SARATOGA,08/14/26,1,HORSE 1-2,0,,,\r\n",
         "line 3: the finish of HORSE 1-2 is \"0\": a position from 1 or S for a scratch"},
        {"SARATOGA,08/14/26,1,HORSE 1-2,2,,2.00,\r\n",
         "line 3: the place payoff of HORSE 1-2: A $2 payoff is at least $2.10"},
        {"SARATOGA,08/14/26,1,HORSE 1-2,2,,10000,\r\n",
         "line 3: the place payoff of HORSE 1-2: A $2 payoff is at most $9,999.00"},
        {"SARATOGA,08/14/26,1,HORSE 1-2,2,,1.2.3,\r\n",
         "line 3: the place payoff of HORSE 1-2 is \"1.2.3\": dollars for $2, as 12.40"},
        {"SARATOGA,08/14/26,1,HORSE 1-2,2,5.00,,\r\n",
         "line 3: the win payoff of HORSE 1-2: a horse that finished 2nd is paid no win"},
        {"SARATOGA,08/14/26,1,HORSE 1-2,S,,,2.20\r\n",
         "line 3: the show payoff of HORSE 1-2: a horse that was scratched is paid no show"},
        {"SARATOGA,08/14/26,1,Horse 1-1,3,,,\r\n",
         "line 3: HORSE 1-1 of race 1 at SARATOGA on 08/14/26 has a line already, line 2"},
        {"SARATOGA,08/14/26,1,HORSE 1-2,2,,\r\n",
         "line 3: 7 cells where track,date,race,horse,finish,win,place,show are 8"},
        {"\r\nSARATOGA,08/14/26,1,\"HORSE 1-2,2,,,\r\n",
         "line 4: a quote is left open, or text follows a closing quote"},
    };
    for (const auto& c : cases) {
        const ResultsImport import = importResults(header + good + c.lines, library());
        EXPECT_EQ(import.problem, c.problem) << c.lines;
        EXPECT_EQ(import.races, 0);
        EXPECT_EQ(results(), (std::vector<std::optional<RaceResults>>{std::nullopt, std::nullopt})) << c.lines;
    }
    EXPECT_EQ(importResults("track,date,race,horse,finish,win,place\r\n" + good, library()).problem,
              "line 1: the header is not track,date,race,horse,finish,win,place,show");
    EXPECT_EQ(importResults("", library()).problem,
              "line 1: no header line (track,date,race,horse,finish,win,place,show)");
}

TEST_F(ResultsImportTest, ResultsImportedAgainReplaceTheRacesResults) {
    ASSERT_EQ(importResults(header + "SARATOGA,08/14/26,1,HORSE 1-1,1,12.40,6.20,4.00\r\n", library()).races, 1);
    ASSERT_EQ(importResults(header + "SARATOGA,08/14/26,1,HORSE 1-2,1,5.00,3.00,2.20\r\n", library()).races, 1);
    EXPECT_EQ(results()[0], (RaceResults{1, {{2, 1, false, 500, 300, 220}}}));
}

}  // namespace
}  // namespace zeltran
