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
    const Outcome<int> import = importResults(csv, library());
    EXPECT_EQ(import.problem(), std::nullopt);
    EXPECT_EQ(*import, 2);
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
        {"SARATOGA,08/14/26,9,HORSE 1-1,1,,,\r\n", "line 3: no race 9 at SARATOGA on 08/14/1926 in the card library"},
        {"BELMONT,08/14/26,1,HORSE 1-1,1,,,\r\n", "line 3: no race 1 at BELMONT on 08/14/1926 in the card library"},
        {"SARATOGA,08/15/26,1,HORSE 1-1,1,,,\r\n", "line 3: no race 1 at SARATOGA on 08/15/1926 in the card library"},
        {"SARATOGA,08/14/26,2,HORSE 1-2,1,,,\r\n",
         "line 3: no rated horse HORSE 1-2 in race 2 at SARATOGA on 08/14/1926 in the card library"},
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
         "line 3: HORSE 1-1 of race 1 at SARATOGA on 08/14/1926 has a line already, line 2"},
        {"SARATOGA,08/14/26,1,HORSE 1-2,2,,\r\n", "line 3: 7 cells where the header has 8"},
        {"\r\nSARATOGA,08/14/26,1,\"HORSE 1-2,2,,,\r\n",
         "line 4: a quote is left open, or text follows a closing quote"},
    };
    for (const auto& c : cases) {
        const Outcome<int> import = importResults(header + good + c.lines, library());
        EXPECT_EQ(import.problem(), c.problem) << c.lines;
        EXPECT_FALSE(import);
        EXPECT_EQ(results(), (std::vector<std::optional<RaceResults>>{std::nullopt, std::nullopt})) << c.lines;
    }
    const std::string columns =
        " (track,date,race,horse,finish,win,place,show, and entry where need be, odds and morning_line if known)";
    const struct {
        std::string header;
        std::string problem;
    } headers[] = {
        {"", "line 1: no header line" + columns},
        {"track,date,race,horse,finish,win,place\r\n", "line 1: the header has no column show" + columns},
        {"track,date,race,horse,finish,win,place,show,notes\r\n",
         "line 1: \"notes\" is no column of a results file" + columns},
        {"track,date,race,horse,finish,win,place,show,Entry\r\n",
         "line 1: \"Entry\" is no column of a results file" + columns},
        {"track,date,race,horse,finish,win,place,win\r\n", "line 1: the header names the column win twice"},
    };
    for (const auto& c : headers) {
        EXPECT_EQ(importResults(c.header.empty() ? "" : c.header + good, library()).problem(), c.problem) << c.header;
    }
    EXPECT_EQ(results(), (std::vector<std::optional<RaceResults>>{std::nullopt, std::nullopt}));
}

// The public's odds by their columns: any of the tote's forms, empty when
// not known; a bad one names its line. A file without a column leaves the
// odds stored as they were, so that files of before read as before.
TEST_F(ResultsImportTest, FinalOddsAndMorningLinesByTheirColumnsAndOldFilesLeaveThemAsTheyWere) {
    const std::string withOdds =
        "morning_line,track,date,race,horse,finish,win,place,show,odds\r\n"
        "3-1,SARATOGA,08/14/26,1,HORSE 1-1,1,12.40,6.20,4.00,5-2\r\n"
        ",SARATOGA,08/14/26,1,HORSE 1-2,2,,3.80,2.60,even\r\n"
        "9/2,SARATOGA,08/14/26,1,HORSE 1-3,S,,,,\r\n";
    ASSERT_EQ(importResults(withOdds, library()).problem(), std::nullopt);
    RaceResults expected{2, {{1, 1, false, 1240, 620, 400}, {2, 2, false, {}, 380, 260}, {3, {}, true, {}, {}, {}}}};
    expected.horses[0].finalOdds = Odds{5, 2};
    expected.horses[0].morningLine = Odds{3, 1};
    expected.horses[1].finalOdds = Odds{1, 1};
    expected.horses[2].morningLine = Odds{9, 2};
    EXPECT_EQ(results()[0], expected);

    // An old file mends a payoff: the odds stay. An odds column left empty
    // says they are not known.
    ASSERT_EQ(importResults(header + "SARATOGA,08/14/26,1,HORSE 1-2,2,,3.90,2.60\r\n", library()).problem(),
              std::nullopt);
    expected.horses[1].place = 390;
    EXPECT_EQ(results()[0], expected);
    ASSERT_EQ(importResults("track,date,race,horse,finish,win,place,show,odds\r\n"
                            "SARATOGA,08/14/26,1,HORSE 1-1,1,12.40,6.20,4.00,\r\n",
                            library())
                  .problem(),
              std::nullopt);
    expected.horses[0].finalOdds.reset();
    EXPECT_EQ(results()[0], expected);
    // A horse an old file scratches keeps no final odds; its morning line stays.
    ASSERT_EQ(importResults(header + "SARATOGA,08/14/26,1,HORSE 1-2,S,,,\r\n", library()).problem(), std::nullopt);
    expected.horses[1] = {2, {}, true, {}, {}, {}};
    EXPECT_EQ(results()[0], expected);

    const std::string oddsHeader = "track,date,race,horse,finish,win,place,show,odds,morning_line\r\n";
    const struct {
        const char* line;
        std::string problem;
    } bad[] = {
        {"SARATOGA,08/14/26,2,HORSE 2-1,1,,,,5-0,",
         "line 2: the final odds of HORSE 2-1 are \"5-0\": Odds cannot be to nothing (5-0)"},
        {"SARATOGA,08/14/26,2,HORSE 2-1,1,,,,abc,",
         "line 2: the final odds of HORSE 2-1 are \"abc\": Type the odds as the tote shows them: 5-2, 5/2, 2.50, 7 or "
         "even"},
        {"SARATOGA,08/14/26,2,HORSE 2-1,1,,,,,-3",
         "line 2: the morning line of HORSE 2-1 is \"-3\": Odds are never negative"},
        {"SARATOGA,08/14/26,2,HORSE 2-1,S,,,,5-2,",
         "line 2: the final odds of HORSE 2-1: a horse that was scratched had none"},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(importResults(oddsHeader + c.line + "\r\n", library()).problem(), c.problem) << c.line;
        EXPECT_EQ(results()[1], std::nullopt) << c.line;
    }
}

// The header names the columns: in any order, with an entry column or
// without, as files written before it was known still are.
TEST_F(ResultsImportTest, ColumnsAreFoundByTheirNamesInTheHeader) {
    const std::string csv =
        "horse, finish ,track,date,race,show,place,win,entry\r\n"
        "HORSE 1-2,1,SARATOGA,08/14/26,1,3.00,4.20,6.20,\r\n"
        "HORSE 1-3,2,SARATOGA,08/14/26,1,2.60,3.40,,3\r\n";
    ASSERT_EQ(importResults(csv, library()).problem(), std::nullopt);
    EXPECT_EQ(results()[0], (RaceResults{2, {{2, 1, false, 620, 420, 300}, {3, 2, false, std::nullopt, 340, 260}}}));
}

// A correction of one horse leaves the race's other results as they were,
// and a race's starters are never made fewer by a file that names a few.
TEST_F(ResultsImportTest, AFileThatNamesSomeHorsesChangesThoseOnly) {
    ASSERT_EQ(*importResults(header + "SARATOGA,08/14/26,1,HORSE 1-1,1,12.40,6.20,4.00\r\n"
                                      "SARATOGA,08/14/26,1,HORSE 1-2,2,,3.80,2.60\r\n"
                                      "SARATOGA,08/14/26,1,HORSE 1-3,3,,,2.40\r\n",
                             library()),
              1);
    // The place payoff of the second mended.
    ASSERT_EQ(*importResults(header + "SARATOGA,08/14/26,1,HORSE 1-2,2,,3.90,2.60\r\n", library()), 1);
    EXPECT_EQ(results()[0], (RaceResults{3,
                                         {{1, 1, false, 1240, 620, 400},
                                          {2, 2, false, std::nullopt, 390, 260},
                                          {3, 3, false, std::nullopt, std::nullopt, 240}}}));

    // Typed with its starters: a scratch imported keeps them.
    library().storeResults({{keyOf(sampleRace(2).card), RaceResults{9, {{1, 4, false, {}, {}, {}}}}}});
    ASSERT_EQ(importResults(header + "SARATOGA,08/14/26,2,HORSE 2-2,S,,,\r\n", library()).problem(), std::nullopt);
    EXPECT_EQ(results()[1], (RaceResults{9, {{1, 4, false, {}, {}, {}}, {2, std::nullopt, true, {}, {}, {}}}}));
    // A finish beyond them: as many starters as that finish implies.
    ASSERT_EQ(importResults(header + "SARATOGA,08/14/26,2,HORSE 2-3,11,,,\r\n", library()).problem(), std::nullopt);
    EXPECT_EQ(results()[1]->starters, 11);
    EXPECT_EQ(results()[1]->horses.size(), 3u);
}

// Tied horses take as many places as there are of them, in the race as
// the file leaves it: the stored results of the horses the file does not
// name, and its lines in order. Each case is a race of five of its own.
TEST_F(ResultsImportTest, ADeadHeatTakesItsPlacesInTheRaceAsTheFileLeavesIt) {
    using Finishes = std::vector<std::optional<int>>;  // by entry; none: no result, 0: a scratch
    const struct {
        Finishes stored;                         // empty: the race has no results
        std::vector<std::pair<int, int>> lines;  // entry, finish (0: S)
        std::optional<std::string> problem;
        Finishes after;
        int starters = 0;
    } cases[] = {
        {{}, {{1, 1}, {2, 1}, {3, 3}}, {}, {1, 1, 3}, 3},
        {{}, {{1, 1}, {2, 1}, {3, 0}, {4, 3}}, {}, {1, 1, 0, 3}, 3},
        {{},
         {{1, 1}, {2, 1}, {3, 2}},
         "line 4: the finish of HORSE N-3 is 2nd: after 2 horses 1st in a dead heat the next place is 3rd "
         "(HORSE N-1 on line 2, HORSE N-2 on line 3)",
         {},
         0},
        {{},
         {{1, 1}, {3, 2}, {2, 1}},
         "line 4: the finish of HORSE N-2 is 1st: a dead heat of 2 for 1st leaves no 2nd: another horse "
         "finished 2nd (HORSE N-3 on line 3)",
         {},
         0},
        {{},
         {{1, 2}, {2, 2}, {3, 2}, {4, 4}},
         "line 5: the finish of HORSE N-4 is 4th: after 3 horses 2nd in a dead heat the next place is 5th "
         "(HORSE N-1 on line 2, HORSE N-2 on line 3, HORSE N-3 on line 4)",
         {},
         0},
        // The tied places are within the most starters a race has.
        {{},
         {{1, 99}, {2, 99}},
         "line 3: the finish of HORSE N-2 is 99th: a race of 99 starters has no dead heat of 2 for 99th "
         "(HORSE N-1 on line 2)",
         {},
         0},
        // Against the stored results of the horses the file does not name.
        {{1, 1, 3},
         {{4, 2}},
         "line 2: the finish of HORSE N-4 is 2nd: after 2 horses 1st in a dead heat the next place is 3rd "
         "(HORSE N-1 in the card library, HORSE N-2 in the card library)",
         {},
         0},
        {{1, 2, 3},
         {{3, 1}},
         "line 2: the finish of HORSE N-3 is 1st: a dead heat of 2 for 1st leaves no 2nd: another horse "
         "finished 2nd (HORSE N-2 in the card library)",
         {},
         0},
        {{1, 2, 3}, {{2, 1}}, {}, {1, 1, 3}, 3},
        {{1, 2, 3}, {{3, 2}, {4, 4}}, {}, {1, 2, 2, 4}, 4},
        // A horse the file names leaves its stored place: two swap places.
        {{1, 2, 3}, {{1, 2}, {2, 1}}, {}, {2, 1, 3}, 3},
        {{1, 1, 3}, {{1, 2}, {3, 3}}, {}, {2, 1, 3}, 3},
        // A dead heat at the last place takes a starter more.
        {{}, {{1, 3}, {2, 3}}, {}, {3, 3}, 4},
        {{1, 2, 3}, {{4, 3}}, {}, {1, 2, 3, 3}, 4},
        // A fault among stored results alone (stored before dead heats were
        // checked) is not the file's: a line that takes no part in it goes in.
        {{1, 1, 2}, {{4, 4}}, {}, {1, 1, 2, 4}, 4},
        {{1, 1, 2},
         {{4, 2}},
         "line 2: the finish of HORSE N-4 is 2nd: after 2 horses 1st in a dead heat the next place is 3rd "
         "(HORSE N-1 in the card library, HORSE N-2 in the card library)",
         {},
         0},
    };
    const auto resultsOf = [](const Finishes& finishes, int starters) {
        RaceResults results{static_cast<std::int16_t>(starters), {}};
        for (std::size_t i = 0; i < finishes.size(); ++i) {
            if (!finishes[i]) continue;
            HorseResult horse{static_cast<std::int16_t>(i + 1), {}, *finishes[i] == 0, {}, {}, {}};
            if (*finishes[i] > 0) horse.finish = static_cast<std::int16_t>(*finishes[i]);
            results.horses.push_back(horse);
        }
        return results;
    };
    std::int16_t number = 10;
    for (const auto& c : cases) {
        ++number;
        const LibraryRace race = sampleRace(number, 5);
        library().store(race);
        std::optional<RaceResults> before;
        if (!c.stored.empty()) {
            before = resultsOf(c.stored, 3);
            library().storeResults({{keyOf(race.card), *before}});
        }
        std::string csv = header;
        std::string name = "HORSE " + std::to_string(number) + "-";
        for (const auto& [entry, finish] : c.lines)
            csv += "SARATOGA,08/14/26," + std::to_string(number) + "," + name + std::to_string(entry) + "," +
                   (finish == 0 ? std::string("S") : std::to_string(finish)) + ",,,\r\n";
        std::optional<std::string> problem = c.problem;
        if (problem) {
            for (std::size_t at; (at = problem->find("HORSE N-")) != std::string::npos;) problem->replace(at, 8, name);
        }
        const Outcome<int> import = importResults(csv, library());
        EXPECT_EQ(import.problem(), problem) << csv;
        const std::optional<RaceResults> stored = library().races().back().results;
        if (problem)
            EXPECT_EQ(stored, before) << csv;
        else
            EXPECT_EQ(stored, resultsOf(c.after, c.starters)) << csv;
    }
}

// Two rated horses of one name in one race: a line for that name says
// which by its entry, or is refused with the entries it could be.
TEST_F(ResultsImportTest, TwoHorsesOfOneNameAreToldApartByTheirEntries) {
    LibraryRace twins = sampleRace(3, 4);
    twins.horses[1].row.name = "LAST OWL";
    twins.horses[3].row.name = "LAST OWL";
    library().store(twins);
    const std::string complete =
        "SARATOGA,08/14/26,3,HORSE 3-1,3,,,\r\n"
        "SARATOGA,08/14/26,3,LAST OWL,1,8.00,4.00,3.00\r\n"
        "SARATOGA,08/14/26,3,HORSE 3-3,4,,,\r\n"
        "SARATOGA,08/14/26,3,LAST OWL,2,,5.00,3.20\r\n";
    const std::string refused =
        "line 3: two rated horses of race 3 at SARATOGA on 08/14/1926 are named LAST OWL, "
        "entries 2 and 4: an entry column says which";
    EXPECT_EQ(importResults(header + complete, library()).problem(), refused);
    const std::string withEntry = "track,date,race,horse,finish,win,place,show,entry\r\n";
    const struct {
        std::string lines;
        std::string problem;
    } cases[] = {
        {"SARATOGA,08/14/26,3,HORSE 3-1,3,,,,\r\nSARATOGA,08/14/26,3,LAST OWL,1,8.00,4.00,3.00,\r\n", refused},
        {"SARATOGA,08/14/26,3,LAST OWL,1,8.00,4.00,3.00,3\r\n",
         "line 2: entry 3 of race 3 at SARATOGA on 08/14/1926 is HORSE 3-3, not LAST OWL"},
        {"SARATOGA,08/14/26,3,LAST OWL,1,8.00,4.00,3.00,5\r\n",
         "line 2: the entry of LAST OWL is \"5\": race 3 at SARATOGA on 08/14/1926 has rated horses 1 to 4"},
        {"SARATOGA,08/14/26,3,LAST OWL,1,8.00,4.00,3.00,4\r\nSARATOGA,08/14/26,3,last owl,2,,,,4\r\n",
         "line 3: LAST OWL (entry 4) of race 3 at SARATOGA on 08/14/1926 has a line already, line 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(importResults(withEntry + c.lines, library()).problem(), c.problem) << c.lines;
    }
    EXPECT_EQ(results()[2], std::nullopt);

    // The entries said: a complete file goes in.
    const std::string entries =
        "SARATOGA,08/14/26,3,HORSE 3-1,3,,,,\r\n"
        "SARATOGA,08/14/26,3,LAST OWL,1,8.00,4.00,3.00,4\r\n"
        "SARATOGA,08/14/26,3,HORSE 3-3,4,,,,3\r\n"
        "SARATOGA,08/14/26,3,LAST OWL,2,,5.00,3.20,2\r\n";
    ASSERT_EQ(importResults(withEntry + entries, library()).problem(), std::nullopt);
    EXPECT_EQ(results()[2], (RaceResults{4,
                                         {{1, 3, false, {}, {}, {}},
                                          {2, 2, false, std::nullopt, 500, 320},
                                          {3, 4, false, {}, {}, {}},
                                          {4, 1, false, 800, 400, 300}}}));
}

}  // namespace
}  // namespace zeltran
