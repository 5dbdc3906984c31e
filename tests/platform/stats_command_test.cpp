// --stats, --odds and --card on the built binary, over a simulated library
// on a real file; the fit kept in the cache folder until the library changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "library/sqlite_card_library.hpp"
#include "platform/model_cache_files.hpp"
#include "race_simulator.hpp"
#include "simulated_journals.hpp"
#include "simulated_library.hpp"
#include "stats/hand_worked_library.hpp"
#include "stats/model_record.hpp"
#include "stats_modes/library_races.hpp"
#include "stats_modes/stored_library.hpp"
#include "support/session.hpp"
#include "support/settings_records.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

const std::string card = std::string(ZELTRAN_SOURCE_DIR) + "/tests/platform/fixtures/two_races.journal";

struct Folder {
    TempDir dir;
    fs::path library = dir.path() / "cards.sqlite";
    fs::path cache = dir.path() / "cache";

    CommandResult run(std::vector<std::string> args) const { return runIn(dir.path(), std::move(args)); }
    // With `folder` as the working folder.
    CommandResult runIn(const fs::path& folder, std::vector<std::string> args) const {
        std::vector<std::string> argv = {"env",
                                         "-C",
                                         folder.string(),
                                         "XDG_CACHE_HOME=" + cache.string(),
                                         "XDG_DATA_HOME=" + (dir.path() / "data").string(),
                                         ZELTRAN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return runCommand(argv);
    }
};

TEST(StatsCommand, TheFiguresTheOddsLineAndTheCardOfALibrary) {
    Folder f;
    simulateLibrary(f.library, 150);
    const CommandResult stats = f.run({"--stats", "--library", f.library.string()});
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.out.rfind("What the figures have been worth: 150 races with results, every race\n", 0), 0u)
        << stats.out;
    const CommandResult routes =
        f.run({"--stats", "--routes", "--track", "aqu", "--csv", "--library", f.library.string()});
    EXPECT_EQ(routes.status, 0) << routes.err;
    EXPECT_EQ(routes.out.rfind("figure,rank,bracketed,starters,", 0), 0u);
    const CommandResult none = f.run({"--stats", "--track", "nope", "--library", f.library.string()});
    EXPECT_EQ(none.out,
              "What the figures have been worth: 0 races with results, NOPE\n"
              "None of the library's 150 races with results is one of these.\n");
    const CommandResult model = f.run({"--stats", "--model", "--library", f.library.string()});
    EXPECT_NE(model.out.find("\nCalibration: "), std::string::npos) << model.out;

    const CommandResult odds = f.run({"--odds", card, "--library", f.library.string()});
    EXPECT_EQ(odds.status, 0) << odds.err;
    EXPECT_EQ(odds.out.rfind("Fair odds for BELMONT 06/15/1994\nFair chance: the odds model fitted on ", 0), 0u)
        << odds.out;
    const CommandResult page = f.run({"--card", card, "--library", f.library.string()});
    EXPECT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out.rfind("Card overview: BELMONT 06/15/1994, 2 races\n", 0), 0u) << page.out;
}

// A simulated library says so above --stats, --odds and --card; --tote
// reads the board before post, and a line of it that the card has not is
// refused with the file's name and its line, nothing written.
TEST(StatsCommand, ASimulatedLibrarySaysSoAndTheToteBoardIsRead) {
    Folder f;
    simulateLibrary(f.library, 150);
    SqliteCardLibrary(f.library).markSimulated();
    const std::string mark = "This library is simulated: its races are not real.\n";
    const fs::path tote = f.dir.path() / "tote.csv";
    writeFile(tote, "race,horse,odds\r\n4,LANTERN,5-2\r\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--stats"},
                                                 {"--odds", card},
                                                 {"--odds", card, "--tote", tote.string()},
                                                 {"--card", card}}) {
        std::vector<std::string> line = args;
        line.insert(line.end(), {"--library", f.library.string()});
        const CommandResult result = f.run(line);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out.rfind(mark, 0), 0u) << args[0] << "\n" << result.out;
    }
    writeFile(tote, "race,horse,odds\r\n4,LANTERN,5-2\r\n9,LANTERN,2\r\n");
    const CommandResult refused = f.run({"--odds", card, "--tote", tote.string(), "--library", f.library.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "zeltran: " + tote.string() + ": line 3: the card has no race 9\n");
    EXPECT_EQ(refused.out, "");
    const CommandResult missing =
        f.run({"--odds", card, "--tote", (f.dir.path() / "none.csv").string(), "--library", f.library.string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    const CommandResult alone = f.run({"--stats", "--tote", tote.string()});
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.err, "zeltran: --tote goes with --odds and --card\nTry \"zeltran --help\" for more information.\n");
}

// The tote board and --edge reach the odds line and the card's page: the
// lone starter of race 4 has a chance of 1, so at 1-9 its edge is 1/9.
TEST(StatsCommand, TheToteBoardAndTheLeastEdgeMakeTheOverlays) {
    Folder f;
    simulateLibrary(f.library, 150);
    const fs::path tote = f.dir.path() / "tote.csv";
    writeFile(tote, "race,horse,odds\r\n4,LANTERN,1-9\r\n");
    const std::vector<std::string> common = {card, "--tote", tote.string(), "--library", f.library.string()};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin() + 1, common.begin(), common.end());
        const CommandResult result = f.run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    const std::string at10 = run({"--card", "--edge", "0.1"});
    EXPECT_NE(at10.find("race 4: LANTERN +0.11."), std::string::npos) << at10;
    EXPECT_NE(run({"--card"}).find("morning line: none in any race."), std::string::npos);
    const std::string odds = run({"--odds", "--edge", "0.1"});
    EXPECT_NE(odds.find("     1-9   +0.11* LANTERN"), std::string::npos) << odds;
    const std::string csv = run({"--odds", "--csv"});
    EXPECT_NE(csv.find(",100.0,100.0,0.1111,,0.111,no\r\n"), std::string::npos) << csv;
}

// Races whose results leave a rated horse out, on a real library file:
// left out of the figures and the model, and counted on a line of their own.
TEST(StatsCommand, RacesWithIncompleteResultsAreLeftOutAndCounted) {
    Folder f;
    simulateLibrary(f.library, 150, 3);
    const fs::path complete = f.dir.path() / "complete.sqlite";
    {
        SqliteCardLibrary from(f.library);
        SqliteCardLibrary to(complete);
        std::vector<std::pair<RaceKey, RaceResults>> results;
        for (const StoredRace& race : from.races()) {
            ASSERT_TRUE(race.results);
            if (race.results->horses.size() < race.race.horses.size()) continue;
            to.store(race.race);
            results.emplace_back(keyOf(race.race.card), *race.results);
        }
        to.storeResults(results);
        ASSERT_EQ(results.size(), 147u);
    }
    const CommandResult stats = f.run({"--stats", "--model", "--library", f.library.string()});
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.out.rfind("What the figures have been worth: 147 races with results, every race\n"
                              "3 races with incomplete results left out\n",
                              0),
              0u)
        << stats.out;
    const CommandResult alone = f.run({"--stats", "--model", "--library", complete.string()});
    const auto withoutHead = [](const std::string& out) { return out.substr(out.find("\nRaces whose winner")); };
    EXPECT_EQ(withoutHead(stats.out), withoutHead(alone.out));
    // The odds line is fitted on the complete races alone.
    const CommandResult odds = f.run({"--odds", card, "--csv", "--library", f.library.string()});
    EXPECT_EQ(odds.status, 0) << odds.err;
    EXPECT_EQ(odds.out, f.run({"--odds", card, "--csv", "--library", complete.string()}).out);
}

// The hand-worked races on a real library file: the place and show payoffs
// stored with the results come back as the returns worked out by hand.
TEST(StatsCommand, PlaceAndShowReturnsFromThePayoffsStored) {
    Folder f;
    {
        SqliteCardLibrary library(f.library);
        std::vector<StoredRace> races;
        for (const StatsRace& race : handWorkedLibrary()) races.push_back(storedOf(race));
        storeWithResults(library, races);
    }
    const CommandResult csv = f.run({"--stats", "--csv", "--library", f.library.string()});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("figure,rank,bracketed,starters,winners,win_pct,win_pct_low,win_pct_high,impact_value,"
                            "roi,place_roi,show_roi\r\n",
                            0),
              0u)
        << csv.out;
    EXPECT_NE(csv.out.find("\r\nPCR,1,all,7,3,42.9,15.8,75.0,1.53,0.271,0.643,0.450\r\n"), std::string::npos)
        << csv.out;
    const CommandResult text = f.run({"--stats", "--library", f.library.string()});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\nShow returns leave out 1 race whose show payoffs were not all typed.\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nPCR            1  0.643  0.450"), std::string::npos) << text.out;
}

// The bars as the screens draw their frame: block characters where the
// locale is UTF-8, else '#', and nothing but ASCII.
// The bars and the model's R squared.
TEST(StatsCommand, BarsAndTheModelInUnicodeOnlyWhereTheLocaleIsUtf8) {
    Folder f;
    simulateLibrary(f.library, 150);
    const auto stats = [&](const std::string& locale) {
        return runCommand(
            {"env", "LC_ALL=" + locale, ZELTRAN_BINARY, "--stats", "--model", "--library", f.library.string()});
    };
    const CommandResult unicode = stats("C.UTF-8");
    ASSERT_EQ(unicode.status, 0) << unicode.err;
    EXPECT_NE(unicode.out.find("\u2588"), std::string::npos) << unicode.out;
    EXPECT_EQ(unicode.out.find("  #"), std::string::npos) << unicode.out;
    EXPECT_NE(unicode.out.find("\nMcFadden's R\u00B2 0."), std::string::npos) << unicode.out;
    const CommandResult ascii = stats("C");
    ASSERT_EQ(ascii.status, 0) << ascii.err;
    EXPECT_NE(ascii.out.find("  ####"), std::string::npos) << ascii.out;
    EXPECT_NE(ascii.out.find("\nMcFadden's R^2 0."), std::string::npos) << ascii.out;
    EXPECT_NE(ascii.out.find("\nMcFadden's R^2      "), std::string::npos) << ascii.out;  // the check's row
    EXPECT_TRUE(std::all_of(ascii.out.begin(), ascii.out.end(), [](char c) {
        return c == '\n' || (c >= ' ' && c <= '~');
    })) << ascii.out;
}

TEST(StatsCommand, NoLibraryYetHasNoRacesAndNoOddsLine) {
    Folder f;
    const CommandResult stats = f.run({"--stats"});
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.out,
              "What the figures have been worth: 0 races with results, every race\n"
              "No race has results yet: type them with --results,\n"
              "or bring them with --import-results.\n");
    const CommandResult odds = f.run({"--odds", card});
    EXPECT_EQ(odds.status, 0) << odds.err;
    EXPECT_EQ(odds.out,
              "No odds line yet: the model needs 100 races with results, each with a rated\n"
              "winner and two or more rated starters. The library has 0; 100 more are needed.\n");
    EXPECT_FALSE(fs::exists(f.dir.path() / "data"));  // nothing made
}

TEST(StatsCommand, AJournalWithNoFinishedRaceIsAnError) {
    Folder f;
    simulateLibrary(f.library, 120);
    const std::string journal = readFile(card);
    const fs::path cut = f.dir.path() / "cut.journal";
    writeFile(cut, journal.substr(0, journal.find('\n', journal.find("race-number: 3")) + 1));
    for (const char* mode : {"--odds", "--card"}) {
        const CommandResult result = f.run({mode, cut.string(), "--library", f.library.string()});
        EXPECT_EQ(result.status, 1) << mode;
        EXPECT_EQ(result.out, "") << mode;
        EXPECT_NE(result.err.find(cut.string() + ": no race of this journal reached its results table\n"),
                  std::string::npos)
            << result.err;
    }
}

TEST(StatsCommand, TheFitIsKeptUntilTheLibraryChanges) {
    Folder f;
    simulateLibrary(f.library, 120);
    const std::vector<std::string> odds = {"--odds", card, "--library", f.library.string()};
    const CommandResult first = f.run(odds);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::optional<fs::path> cache = modelCachePath(f.library, f.cache.c_str(), nullptr);
    ASSERT_TRUE(cache && fs::exists(*cache));
    // A record of another model under the library's stamp is taken as it is.
    OddsModel kept;
    kept.races = 12345;
    ASSERT_TRUE(writeModelCache(*cache, modelRecord(kept, libraryStamp(f.library))));
    EXPECT_NE(f.run(odds).out.find("fitted on 12,345 races"), std::string::npos);
    // Results typed again, otherwise: the library's stamp changes and the fit is made again.
    {
        SqliteCardLibrary library(f.library);
        const StoredRace race = library.races().front();
        RaceResults mended = *race.results;
        ++mended.starters;
        library.storeResults({{keyOf(race.race.card), mended}});
    }
    const CommandResult refitted = f.run(odds);
    EXPECT_EQ(refitted.out, first.out);
    EXPECT_EQ(refitted.out.find("12,345"), std::string::npos);
}

// The chance a line of text gives the horse, as "NN.N%".
std::string chanceOf(const std::string& text, const std::string& lineStart, const std::string& horse) {
    std::size_t at = text.find(lineStart);
    for (; at != std::string::npos; at = text.find('\n', at + 1)) {
        const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        if (line.find(horse) == std::string::npos || line.find('%') == std::string::npos) continue;
        const std::size_t percent = line.find('%');
        const std::size_t start = line.find_last_of(' ', percent) + 1;
        return line.substr(start, percent - start + 1);
    }
    return "";
}

TEST(StatsCommand, ExplainRanksByTheSameChancesAsTheOddsLine) {
    Folder f;
    simulateLibrary(f.library, 150);
    const CommandResult odds = f.run({"--odds", card, "--library", f.library.string()});
    const CommandResult explained = f.run({"--explain", card, "--library", f.library.string()});
    EXPECT_EQ(explained.status, 0) << explained.err;
    const std::string heading = "  By fair chance (the odds model of the card library), highest first";
    ASSERT_NE(explained.out.find(heading), std::string::npos) << explained.out;
    const std::string inOdds = chanceOf(odds.out, "Race 3", "SMITH, JR");
    EXPECT_FALSE(inOdds.empty()) << odds.out;
    EXPECT_EQ(chanceOf(explained.out, heading, "SMITH, JR"), inOdds);
    // Without the library the ranking is as it was.
    const CommandResult plain = f.run({"--explain", card, "--no-library"});
    EXPECT_EQ(plain.out.find(heading), std::string::npos);
    const CommandResult none = f.run({"--explain", card});  // no library in the data folder
    EXPECT_EQ(none.out, plain.out);
}

// The simulated cards brought in as a handicapper would: their journals
// through --import, their results through --import-results. The library
// then holds every simulated horse with its figures and how it came out,
// whatever ZELTRAN.CFG the folder of the import has: the journals record
// the settings they were typed with.
// The number before `after` in the line that starts with `start`; -1 without it.
int stepsIn(const std::string& text, const std::string& start, const std::string& after) {
    const std::size_t at = text.find("\n" + start);
    if (at == std::string::npos) return -1;
    const std::size_t from = at + 1 + start.size();
    if (text.find(after, from) != text.find_first_not_of("0123456789", from)) return -1;
    return std::stoi(text.substr(from));
}

// --stats --model over every race keeps its fit for the odds modes and
// says so; after a write its refit starts from the kept one and takes
// fewer steps. --explain takes the kept model as it is, reading nothing
// else: a planted model of no coefficients gives the two horses half each.
TEST(StatsCommand, StatsModelKeepsItsFitAndARefitAfterAWriteStartsFromIt) {
    Folder f;
    simulateLibrary(f.library, 150);
    const std::vector<std::string> statsModel = {"--stats", "--model", "--library", f.library.string()};
    const CommandResult first = f.run(statsModel);
    ASSERT_EQ(first.status, 0) << first.err;
    const int cold =
        stepsIn(first.out, "The model is now cached for --odds, --card and --explain: ", " Newton steps.\n");
    ASSERT_GT(cold, 0) << first.out;
    // --odds takes it as it is: the record is not written again.
    const std::optional<fs::path> cache = modelCachePath(f.library, f.cache.c_str(), nullptr);
    ASSERT_TRUE(cache);
    const std::optional<std::string> record = readModelCache(*cache);
    ASSERT_TRUE(record);
    const fs::file_time_type written = fs::last_write_time(*cache);
    ASSERT_EQ(f.run({"--odds", card, "--library", f.library.string()}).status, 0);
    EXPECT_EQ(readModelCache(*cache), record);
    EXPECT_EQ(fs::last_write_time(*cache), written);
    const CommandResult kept = f.run(statsModel);
    EXPECT_EQ(kept.out + "\nThe model is now cached for --odds, --card and --explain: " + std::to_string(cold) +
                  " Newton steps.\n",
              first.out);
    {
        SqliteCardLibrary library(f.library);
        const StoredRace race = library.races().front();
        RaceResults mended = *race.results;
        ++mended.starters;
        library.storeResults({{keyOf(race.race.card), mended}});
    }
    const CommandResult refreshed = f.run(statsModel);
    const int warm = stepsIn(refreshed.out, "The cached model was refreshed: ", " Newton step");
    EXPECT_GT(warm, 0) << refreshed.out;
    EXPECT_LE(warm, 3);
    EXPECT_LT(warm, cold);

    OddsModel even;
    even.races = 150;
    ASSERT_TRUE(writeModelCache(*cache, modelRecord(even, libraryStamp(f.library))));
    const CommandResult explained = f.run({"--explain", card, "--library", f.library.string()});
    EXPECT_EQ(explained.status, 0) << explained.err;
    EXPECT_EQ(
        chanceOf(explained.out, "  By fair chance (the odds model of the card library), highest first", "SMITH, JR"),
        "50.0%")
        << explained.out;
}

TEST(StatsCommand, SimulatedJournalsAndResultsFillALibraryThroughTheRealModes) {
    Folder f;
    sim::Options options;
    options.races = 12;
    options.racesPerCard = 6;
    options.horsesPerRace = 12;
    const std::vector<sim::SimulatedRace> races = sim::simulateLibrary(options);
    std::vector<std::string> import = {"--import"};
    const std::vector<std::vector<sim::SimulatedRace>> cards = sim::cardsOf(races);
    ASSERT_EQ(cards.size(), 2u);
    for (std::size_t c = 0; c < cards.size(); ++c) {
        const std::string journal = sim::cardJournal(cards[c], f.dir.path().string());
        ASSERT_FALSE(journal.empty()) << "card " << c + 1;
        import.push_back((f.dir.path() / ("card-" + std::to_string(c + 1) + ".journal")).string());
        writeFile(import.back(), journal);
    }
    const std::string results = (f.dir.path() / "results.csv").string();
    writeFile(results, sim::resultsCsv(races));
    import.insert(import.end(), {"--library", f.library.string()});
    const fs::path elsewhere = f.dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    writeFile(elsewhere / "ZELTRAN.CFG", enabled("150", "50", "3"));
    const CommandResult imported = f.runIn(elsewhere, import);
    ASSERT_EQ(imported.status, 0) << imported.err;
    const CommandResult resulted = f.run({"--import-results", results, "--library", f.library.string()});
    ASSERT_EQ(resulted.status, 0) << resulted.err;
    EXPECT_EQ(resulted.out, results + ": results of 12 races stored\n");

    std::map<std::pair<std::string, int>, StatsRace> stored;
    for (const StoredRace& race : SqliteCardLibrary(f.library).races()) {
        const StatsRace r = statsRaceOf(race);
        stored[{r.dateText, r.raceNumber}] = r;
    }
    ASSERT_EQ(stored.size(), races.size());
    int scratched = 0;
    for (const sim::SimulatedRace& race : races) {
        const StatsRace simulated = statsRaceOf(race.stored);
        const StatsRace& got = stored[{simulated.dateText, simulated.raceNumber}];
        SCOPED_TRACE(simulated.dateText + " race " + std::to_string(simulated.raceNumber));
        EXPECT_EQ(got.track, simulated.track);
        EXPECT_TRUE(got.hasResults);
        ASSERT_EQ(got.horses.size(), simulated.horses.size());
        std::set<std::string> names;
        for (std::size_t h = 0; h < got.horses.size(); ++h) {
            const StatsHorse& a = got.horses[h];
            const StatsHorse& b = simulated.horses[h];
            SCOPED_TRACE(b.name);
            names.insert(b.name);
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.pcr, b.pcr);
            EXPECT_EQ(a.esi, b.esi);
            EXPECT_EQ(a.fsi, b.fsi);
            EXPECT_EQ(a.avgClass, b.avgClass);
            EXPECT_EQ(a.rec, b.rec);
            EXPECT_EQ(a.scratched, b.scratched);
            EXPECT_EQ(a.finish, b.finish);
            EXPECT_EQ(a.winCents, b.winCents);
            EXPECT_EQ(a.placeCents, b.placeCents);
            EXPECT_EQ(a.showCents, b.showCents);
            EXPECT_EQ(a.finalOdds, b.finalOdds);
            EXPECT_EQ(a.morningLine, b.morningLine);
            scratched += b.scratched;
        }
        EXPECT_EQ(names.size(), simulated.horses.size());  // each name once in its race
    }
    const CommandResult stats = f.run({"--stats", "--library", f.library.string()});
    EXPECT_EQ(stats.out.rfind("What the figures have been worth: 12 races with results, every race\n", 0), 0u)
        << stats.out;
    EXPECT_NE(stats.out.find("Scratches left out: " + std::to_string(scratched) + "\n"), std::string::npos)
        << stats.out;
}

TEST(StatsCommand, OptionsThatDoNotGoTogether) {
    Folder f;
    const auto refused = [](const std::string& problem) {
        return "zeltran: " + problem + "\nTry \"zeltran --help\" for more information.\n";
    };
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--csv"}, refused("\"--csv\" needs a file name")},
        {{"--card", "a", "--csv"}, refused("\"--csv\" needs a file name")},
        {{"--odds", "a", "--sprints"},
         refused("--track, --since, --until, --sprints, --routes and --model go with --stats")},
        {{"--stats", "--sprints", "--routes"}, refused("--sprints and --routes do not go together")},
        {{"--stats", "--since", "02/30/26"}, refused("\"--since\" needs a date mm/dd/yy")},
        {{"--stats", "--until=yesterday"}, refused("\"--until\" needs a date mm/dd/yy")},
        {{"--stats", "--track"}, refused("\"--track\" needs a track's name")},
        {{"--stats", "--odds", "a"},
         refused("--stats, --odds and --card are used one at a time, and not with another mode")},
        {{"--stats", "--export"},
         refused("--stats, --odds and --card are used one at a time, and not with another mode")},
        {{"--stats", "--no-library"},
         refused("--stats, --odds and --card read the card library; --no-library does not apply")},
        {{"--card", "a", "--journal", "j"}, refused("--stats, --odds and --card keep no journal")},
        {{"--stats", "--csv", "a.journal"},
         refused("--stats, --odds and --card are used one at a time, and not with another mode")},
        {{"--stats", "--since", "06/30/2026", "--until", "01/01/26"},
         refused("--since 06/30/2026 is after --until 01/01/1926: no race could be taken")},
        {{"--stats", "--since=12/31/2026", "--until=12/30/2026"},
         refused("--since 12/31/2026 is after --until 12/30/2026: no race could be taken")},
        {{"--stats", "--track", "AQU", "--track", "SAR"}, refused("--track is given twice: give it once")},
        {{"--stats", "--since", "01/01/26", "--since=01/01/26"}, refused("--since is given twice: give it once")},
        {{"--until", "01/01/26", "--stats", "--until", "02/01/26"}, refused("--until is given twice: give it once")},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += "\"" + arg + "\" ";
        SCOPED_TRACE(shown);
        const CommandResult result = f.run(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace zeltran::test
