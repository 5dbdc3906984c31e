// The card library on the built binary: --import and --export, the
// refusals of the command line, a library that cannot serve, and imports
// and a live run at the same time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "console/printable.hpp"
#include "journal/journal_reader.hpp"
#include "library/sqlite_card_library.hpp"
#include "library/sqlite_db.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"
#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

const fs::path fixtures = fs::path(__FILE__).parent_path() / "fixtures";
const fs::path twoRaces = fixtures / "two_races.journal";

const std::string titlePrompt = "Press any key when you are ready to continue...";
const std::string firstQuestion = "Track where race is being run?";
const std::string libraryNotice = "The card library could not be opened -- going on without it.";

CommandResult zeltran(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ZELTRAN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv);
}

// The rows with the six result cells, AvgClass exact and the morning line cut off: --csv's rows.
std::string withoutResults(const std::string& csv) {
    std::string kept;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        std::string line = csv.substr(at, end - at);
        for (int cell = 0; cell < 10; ++cell) line.erase(line.rfind(','));
        kept += line + "\r\n";
        at = end + 2;
    }
    return kept;
}

TEST(LibraryCommand, ImportSaysWhatItAddedAndReplacedAndExportShowsIt) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    const CommandResult first = zeltran({"--library", library, "--import", twoRaces.string()});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, twoRaces.string() + ": 2 races added, 0 replaced, 0 unfinished\n");
    EXPECT_EQ(first.err, "");
    struct stat info {};
    ASSERT_EQ(::stat(library.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Again, with a journal cut in its second race and one that is missing:
    // the others still go in, and the status says one could not be used.
    const std::string journal = readFile(twoRaces);
    writeFile(dir.path() / "cut.journal", journal.substr(0, journal.find("race-length: 10")));
    const CommandResult again = zeltran({"--library", library, "--import", twoRaces.string(), "missing.journal",
                                         (dir.path() / "cut.journal").string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, twoRaces.string() + ": 0 races added, 2 replaced, 0 unfinished\n" +
                             (dir.path() / "cut.journal").string() + ": 0 races added, 1 replaced, 1 unfinished\n");
    EXPECT_EQ(again.err.rfind("zeltran: missing.journal: ", 0), 0u) << again.err;
    EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 1) << again.err;

    const CommandResult exported = zeltran({"--library", library, "--export"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.err, "");
    const CommandResult csv = zeltran({"--csv", twoRaces.string()});
    EXPECT_EQ(withoutResults(exported.out), csv.out);
    EXPECT_EQ(exported.out.substr(0, exported.out.find("\r\n")),
              csv.out.substr(0, csv.out.find("\r\n")) +
                  ",finish,scratched,starters,win_payoff,place_payoff,show_payoff,AvgClass exact,morning_line,"
                  "final_odds,simulated");
}

// A journal mended to drop a horse: --import says on its own output, under
// the journal's counts, that the horse's result is kept aside.
TEST(LibraryCommand, ImportSaysWhichResultsAreKeptAside) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    ASSERT_EQ(zeltran({"--library", library, "--import", twoRaces.string()}).status, 0);
    writeFile(
        dir.path() / "results.csv",
        "track,date,race,horse,finish,win,place,show\r\nBELMONT,06/15/94,3,\"DAN \"\"DASH\"\"\",1,4.20,3.00,2.40\r\n");
    ASSERT_EQ(zeltran({"--library", library, "--import-results", (dir.path() / "results.csv").string()}).status, 0);
    const std::string mended = (dir.path() / "mended.journal").string();
    const std::string journal = readFile(twoRaces);
    const std::size_t dan = journal.find("another-horse: y\nname: Dan");
    const std::size_t end = journal.find("another-horse: n\n", dan);
    writeFile(mended, journal.substr(0, dan) + journal.substr(end));

    const CommandResult dropped = zeltran({"--library", library, "--import", mended});
    EXPECT_EQ(dropped.status, 0);
    EXPECT_EQ(dropped.out, mended + ": 0 races added, 2 replaced, 0 unfinished\n" + mended +
                               ": race 3: the result of DAN \"DASH\" is kept aside: no such horse now\n");
    EXPECT_EQ(dropped.err, "");
    const CommandResult back = zeltran({"--library", library, "--import", twoRaces.string()});
    EXPECT_EQ(back.out, twoRaces.string() + ": 0 races added, 2 replaced, 0 unfinished\n");
    EXPECT_NE(zeltran({"--library", library, "--export"}).out.find(",1,no,1,4.20,3.00,2.40,"), std::string::npos);
}

TEST(LibraryCommand, ExportOfNoLibraryYetIsItsHeaderAndMakesNoFile) {
    TempDir dir;
    const CommandResult exported =
        runCommand({"env", "XDG_DATA_HOME=" + (dir.path() / "data").string(), ZELTRAN_BINARY, "--export"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out.find("track,date,race,"), 0u);
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "data"));
}

TEST(LibraryCommand, OptionsThatDoNotGoTogether) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--import", "a", "--export"},
         "--import, --export, --results and --import-results are used one at a time, and not with another mode"},
        {{"--export", "--report", "a"},
         "--import, --export, --results and --import-results are used one at a time, and not with another mode"},
        {{"--import", "a", "--no-journal"}, "--import, --export, --results and --import-results keep no journal"},
        {{"--export", "--journal", "a"}, "--import, --export, --results and --import-results keep no journal"},
        {{"--export", "--no-library"},
         "--import, --export, --results and --import-results work on the card library; --no-library does not apply"},
        {{"--library", "a", "--no-library"}, "--library and --no-library do not go together"},
        {{"--csv", "a", "--library", "b"}, "--report, --csv and --journals use no card library"},
        {{"--no-library", "--journals"}, "--report, --csv and --journals use no card library"},
        {{"--import"}, "\"--import\" needs a file name"},
        {{"--import-results"}, "\"--import-results\" needs a file name"},
        {{"--results", "--import-results", "r.csv"},
         "--import, --export, --results and --import-results are used one at a time, and not with another mode"},
        {{"--results", "--no-journal"}, "--import, --export, --results and --import-results keep no journal"},
        {{"--library"}, "\"--library\" needs a file name"},
        {{"a.journal", "--import", "b.journal"}, "unknown argument \"a.journal\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandResult result = zeltran(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "zeltran: " + c.message + "\nTry \"zeltran --help\" for more information.\n");
    }
}

TEST(LibraryCommand, AFileThatIsNoLibraryIsNamedAndLeftAsItWas) {
    TempDir dir;
    const fs::path notes = dir.path() / "notes.txt";
    writeFile(notes, "Dear diary,\n");
    const std::string said = "zeltran: " + notes.string() + ": not a card library; the file is left as it is\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--import", twoRaces.string()}, std::vector<std::string>{"--export"},
          std::vector<std::string>{"--odds", twoRaces.string()},
          std::vector<std::string>{"--card", twoRaces.string()}}) {
        std::vector<std::string> all = {"--library", notes.string()};
        all.insert(all.end(), args.begin(), args.end());
        SCOPED_TRACE(args.front());
        const CommandResult result = zeltran(all);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, said);
    }
    // --explain says it once and explains the card without chances.
    const CommandResult explained = zeltran({"--library", notes.string(), "--explain", twoRaces.string()});
    EXPECT_EQ(explained.status, 0);
    EXPECT_EQ(explained.err, said);
    EXPECT_EQ(explained.out, zeltran({"--no-library", "--explain", twoRaces.string()}).out);
    EXPECT_NE(explained.out, "");
    EXPECT_EQ(readFile(notes), "Dear diary,\n");
}

// Names and cells may hold any byte: an escape in a message must not act on
// the terminal, so each shows as \xHH, as the journal modes show names.
TEST(LibraryCommand, BytesThatCannotBeTypedShowEscapedInEveryMessage) {
    TempDir dir;
    const std::string odd = "A\x1b[2JB";
    const std::string shown = "A\\x1b[2JB";
    const fs::path library = dir.path() / "cards.sqlite";
    const fs::path journal = dir.path() / (odd + ".journal");
    writeFile(journal, readFile(twoRaces));
    const fs::path results = dir.path() / (odd + ".csv");
    writeFile(results, "track,date,race,horse,finish,win,place,show\r\nBELMONT,06/15/94,3," + odd + ",1,,,\r\n");
    const fs::path notes = dir.path() / (odd + ".sqlite");
    writeFile(notes, "Dear diary,\n");
    const std::string folder = dir.path().string() + "/";
    const struct {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--library", library.string(), "--import", journal.string(), folder + odd},
         folder + shown + ".journal: 2 races added, 0 replaced, 0 unfinished\n",
         "zeltran: " + folder + shown + ": No such file or directory\n"},
        {{"--library", library.string(), "--import-results", results.string()},
         "",
         "zeltran: " + folder + shown + ".csv: line 2: no rated horse " + shown +
             " in race 3 at BELMONT on 06/15/1994 in the card library; nothing was imported\n"},
        {{"--library", library.string(), "--import-results", folder + odd},
         "",
         "zeltran: " + folder + shown + ": No such file or directory\n"},
        {{"--library", notes.string(), "--export"},
         "",
         "zeltran: " + folder + shown + ".sqlite: not a card library; the file is left as it is\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CommandResult result = zeltran(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

// Control characters in text: C0 but the line ends, DEL, and C1 alone or in
// UTF-8. `csv`: its lines end in CR LF.
std::string controlsIn(const std::string& text, bool csv) {
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lineEnd = byte == '\n' || (csv && byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        const bool c1 = (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f) ||
                        (csv && byte >= 0x80 && byte <= 0x9f);
        if ((byte < 0x20 && !lineEnd) || byte == 0x7f || c1) found += "@" + std::to_string(i) + " ";
    }
    return found;
}

// A library may come from anywhere (another program wrote it, a hand in
// SQL): nothing in its text, nor in a filter typed on the command line, may
// act on the terminal that shows an output, nor reach a CSV raw.
TEST(LibraryCommand, NoControlCharacterOfALibraryOrAFilterReachesTheTerminalOrACsv) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    ASSERT_EQ(zeltran({"--library", library, "--import", twoRaces.string()}).status, 0);
    {
        SqliteDb db(library, SqliteDb::Access::existing);
        db.execute(
            "UPDATE races SET track = track || char(27) || ']52;c;SGVsbG8=' || char(7),"
            " date_text = date_text || char(13), distance_text = distance_text || CAST(x'9b' AS TEXT) || '2J';"
            " UPDATE horses SET name = name || char(27) || '[2J' || char(127),"
            " comments = comments || char(155) || '2J' || char(0) || char(10)");
    }
    const CommandResult exported = zeltran({"--library", library, "--export"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(controlsIn(exported.out, true), "");
    EXPECT_NE(exported.out.find("BELMONT\\x1b]52;c;SGVsbG8=\\x07,06/15/94\\x0d,3,"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("\\x1b[2J\\x7f"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("\\x9b2J"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("\\xc2\\x9b2J\\x00\\x0a"), std::string::npos) << exported.out;

    const std::string filter = "belmont\x1b]52;c;SGVsbG8=\x07";
    const struct {
        std::vector<std::string> args;
        std::string shows;
    } cases[] = {
        {{"--stats", "--track", filter}, "BELMONT\\x1b]52;C;SGVSBG8=\\x07"},
        {{"--stats", "--track",
          "\x9b"
          "2J"},
         "\\x9b2J"},
        {{"--stats", "--model"}, "every race"},
        {{"--stats", "--csv"}, "figure,"},
        {{"--odds", twoRaces.string()}, "No odds line yet"},
        {{"--odds", twoRaces.string(), "--csv"}, "track,date,"},
        {{"--card", twoRaces.string()}, "Card overview: BELMONT"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--library", library};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(printable(c.args.front() + " " + c.args.back()));
        const CommandResult result = zeltran(args);
        const bool csv = std::find(args.begin(), args.end(), "--csv") != args.end();
        EXPECT_EQ(controlsIn(result.out, csv), "") << result.out;
        EXPECT_EQ(controlsIn(result.err, false), "") << result.err;
        EXPECT_NE(result.out.find(c.shows), std::string::npos) << result.out;
    }
}

// ulimit -f: a write past the limit fails like a write to a full disk. Each
// journal says what it stored and what not; the races stored stay.
TEST(LibraryCommand, AFileSizeLimitIsMetLikeAFullDiskAndEachJournalSaysWhatItStored) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    ASSERT_EQ(zeltran({"--library", library, "--import", twoRaces.string()}).status, 0);
    const std::string journal = readFile(twoRaces);
    std::vector<std::string> args = {
        "sh", "-c", "ulimit -f 64 && exec \"$0\" \"$@\"", ZELTRAN_BINARY, "--library", library, "--import"};
    for (int i = 0; i < 20; ++i) {
        const fs::path file = dir.path() / ("track" + std::to_string(i) + ".journal");
        writeFile(file, replaced(journal, "track: belmont", "track: track " + std::to_string(i)));
        args.push_back(file.string());
    }
    const CommandResult limited = runCommand(args);
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_EQ(limited.err.find("nothing was stored"), std::string::npos) << limited.err;
    // A line for every journal, and for each that met the limit, its reason.
    int added = 0;
    int notStored = 0;
    std::size_t at = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string name = (dir.path() / ("track" + std::to_string(i) + ".journal")).string();
        SCOPED_TRACE(name);
        const std::size_t line = limited.out.find(name + ": ", at);
        ASSERT_EQ(line, at) << limited.out;
        at = limited.out.find('\n', line) + 1;
        int journalAdded = 0;
        int journalNotStored = 0;
        ASSERT_GE(std::sscanf(limited.out.c_str() + line + name.size(),
                              ": %d race%*[s] added, 0 replaced, 0 unfinished, %d not stored", &journalAdded,
                              &journalNotStored),
                  1)
            << limited.out;
        EXPECT_EQ(journalAdded + journalNotStored, 2) << limited.out;
        const std::string told =
            "zeltran: " + library + ": the card library could not be written (is the disk full?); " +
            std::to_string(journalNotStored) + (journalNotStored == 1 ? " race of " : " races of ") + name +
            (journalNotStored == 1 ? " was" : " were") + " not stored\n";
        EXPECT_EQ(limited.err.find(told) != std::string::npos, journalNotStored > 0) << limited.err;
        added += journalAdded;
        notStored += journalNotStored;
    }
    EXPECT_GT(notStored, 0) << limited.out;
    EXPECT_EQ(SqliteCardLibrary(library, SqliteCardLibrary::Use::read).races().size(),
              static_cast<std::size_t>(2 + added));
}

// Standard output to a file is written in blocks; an import cut short must
// still have said what each journal done stored. The second journal waits
// for a transaction of the test's own, while the test waits for the first
// journal's line.
TEST(LibraryCommand, AnImportSaysWhatEachJournalStoredAsSoonAsItIsDone) {
    TempDir dir;
    const fs::path library = dir.path() / "cards.sqlite";
    ASSERT_EQ(zeltran({"--library", library.string(), "--import", twoRaces.string()}).status, 0);
    const std::string journal = readFile(twoRaces);
    const fs::path begun = dir.path() / "begun.journal";
    writeFile(begun, journal.substr(0, journal.find("races-used: ")));
    const fs::path out = dir.path() / "out.txt";
    SqliteDb other(library.string(), SqliteDb::Access::existing);
    other.execute("BEGIN IMMEDIATE");
    const std::string command = "exec \"$0\" --library \"$1\" --import \"$2\" \"$3\" >\"$4\" 2>&1";
    auto import = std::async(std::launch::async, [&] {
        return runCommand(
            {"sh", "-c", command, ZELTRAN_BINARY, library.string(), begun.string(), twoRaces.string(), out.string()});
    });
    const std::string first = begun.string() + ": 0 races added, 0 replaced, 1 unfinished\n";
    EXPECT_TRUE(pollUntil([&] { return fs::exists(out) && readFile(out) == first; }, std::chrono::seconds(8)))
        << readFile(out);
    other.execute("ROLLBACK");
    EXPECT_EQ(import.get().status, 0);
    EXPECT_EQ(readFile(out), first + twoRaces.string() + ": 0 races added, 2 replaced, 0 unfinished\n");
}

// A read-only file system, made in a mount namespace of the test's own:
// the modes that read serve, one that writes says why it cannot.
TEST(LibraryCommand, ALibraryOnAReadOnlyFileSystemIsReadAndSaidSoToWrite) {
    TempDir dir;
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    const std::string library = (disk / "cards.sqlite").string();
    ASSERT_EQ(zeltran({"--library", library, "--import", twoRaces.string()}).status, 0);
    const std::string mount = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\"";
    if (runCommand({"unshare", "-rm", "sh", "-c", mount, "sh", disk.string()}).status != 0)
        GTEST_SKIP() << "no mount namespace of our own here";
    const auto onReadOnlyDisk = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv = {
            "unshare", "-rm", "sh", "-c", mount + " && shift && exec \"$@\"", "sh", disk.string(), ZELTRAN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return runCommand(argv);
    };
    const CommandResult import = onReadOnlyDisk({"--library", library, "--import", twoRaces.string()});
    EXPECT_EQ(import.status, 1);
    EXPECT_EQ(import.err,
              "zeltran: " + library + ": the card library is on a read-only file system; nothing was stored\n");
    const CommandResult fresh =
        onReadOnlyDisk({"--library", (disk / "new.sqlite").string(), "--import", twoRaces.string()});
    EXPECT_EQ(fresh.err, "zeltran: " + (disk / "new.sqlite").string() +
                             ": the card library is on a read-only file system; nothing was stored\n");
    const CommandResult exported = onReadOnlyDisk({"--library", library, "--export"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1 + 3);
    const CommandResult stats = onReadOnlyDisk({"--library", library, "--stats"});
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.err, "");
}

// A library of the first version, as the program before results by name
// left it, read by each mode that reads: one that can be written is brought
// up to date, one on a read-only file system is read as it would be, and
// both read the same.
TEST(LibraryCommand, TheModesThatReadServeALibraryOfAnEarlierVersion) {
    TempDir dir;
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    const fs::path writable = dir.path() / "cards.sqlite";
    ASSERT_EQ(zeltran({"--library", writable.string(), "--import", twoRaces.string()}).status, 0);
    {
        // Each horse finished as it was entered; the first won, $6.40.
        SqliteDb old(writable.string(), SqliteDb::Access::existing);
        old.execute(
            "ALTER TABLE horses DROP COLUMN morning_line; DROP TABLE results; DROP TABLE library_meta;"
            " CREATE TABLE results (race_id INTEGER NOT NULL REFERENCES races (id) ON DELETE CASCADE,"
            " entry INTEGER NOT NULL, finish INTEGER, scratched INTEGER NOT NULL, win_cents INTEGER,"
            " place_cents INTEGER, show_cents INTEGER, PRIMARY KEY (race_id, entry)) WITHOUT ROWID;"
            " INSERT INTO results SELECT race_id, entry, entry, 0, CASE entry WHEN 1 THEN 640 END, NULL, NULL"
            " FROM horses;"
            " UPDATE races SET starters = (SELECT count(*) FROM horses WHERE race_id = races.id);"
            " PRAGMA user_version = 1");
    }
    const fs::path readOnly = disk / "cards.sqlite";
    fs::copy_file(writable, readOnly);
    const std::string firstVersion = readFile(readOnly);

    const CommandResult exported = zeltran({"--library", writable.string(), "--export"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    EXPECT_NE(exported.out.find(",1,6.40,"), std::string::npos) << exported.out;
    SqliteDb upgraded(writable.string(), SqliteDb::Access::readOnly);
    Statement version(upgraded, "PRAGMA user_version");
    ASSERT_TRUE(version.step());
    EXPECT_GT(version.integer(0), 1);
    const CommandResult stats = zeltran({"--library", writable.string(), "--stats"});
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.err, "");

    const std::string mount = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\"";
    if (runCommand({"unshare", "-rm", "sh", "-c", mount, "sh", disk.string()}).status != 0)
        GTEST_SKIP() << "no mount namespace of our own here";
    const auto onReadOnlyDisk = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv = {
            "unshare", "-rm", "sh", "-c", mount + " && shift && exec \"$@\"", "sh", disk.string(), ZELTRAN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return runCommand(argv);
    };
    const CommandResult readOnlyExport = onReadOnlyDisk({"--library", readOnly.string(), "--export"});
    EXPECT_EQ(readOnlyExport.status, 0) << readOnlyExport.err;
    EXPECT_EQ(readOnlyExport.out, exported.out);
    const CommandResult readOnlyStats = onReadOnlyDisk({"--library", readOnly.string(), "--stats"});
    EXPECT_EQ(readOnlyStats.status, 0) << readOnlyStats.err;
    EXPECT_EQ(readOnlyStats.err, "");
    EXPECT_EQ(readOnlyStats.out, stats.out);
    EXPECT_EQ(readFile(readOnly), firstVersion);
}

// A results file may hold far more than a card journal: the simulator's
// 100,000 races come to 32 MB.
TEST(LibraryCommand, AResultsFileHasALimitOfItsOwn) {
    TempDir dir;
    const std::string library = (dir.path() / "cards.sqlite").string();
    ASSERT_EQ(zeltran({"--library", library, "--import", twoRaces.string()}).status, 0);
    const fs::path large = dir.path() / "large.csv";
    // Blanks around a name are no part of it.
    writeFile(large, "track,date,race,horse,finish,win,place,show\r\nBELMONT,06/15/94,3,\"SMITH, JR" +
                         std::string(std::size_t{17} << 20, ' ') + "\",1,,,\r\n");
    const CommandResult read = zeltran({"--library", library, "--import-results", large.string()});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, large.string() + ": results of 1 race stored\n");
    const fs::path tooLarge = dir.path() / "too-large.csv";
    writeFile(tooLarge, "");
    fs::resize_file(tooLarge, (std::uintmax_t{64} << 20) + 1);
    const CommandResult refused = zeltran({"--library", library, "--import-results", tooLarge.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "zeltran: " + tooLarge.string() + ": too large for a results file (over 64 MB)\n");
}

class LibraryRun : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
};

TEST_F(LibraryRun, ALibraryThatCannotBeOpenedGetsANoticeBeforeTheTitleAndTheRunGoesOn) {
    const fs::path notes = dir.path() / "notes.txt";
    writeFile(notes, "Dear diary,\n");
    Tmux tmux({"env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY, "--library", notes.string()}, dir.path(), 200, 25);
    ASSERT_TRUE(tmux.waitForText(libraryNotice)) << tmux.screen();
    ASSERT_TRUE(tmux.waitForText(titlePrompt)) << tmux.screen();
    tmux.type(" ");
    ASSERT_TRUE(tmux.waitForText(firstQuestion)) << tmux.screen();
    tmux.press("C-c");
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    // Why, on standard error once the terminal is given back.
    EXPECT_NE(tmux.history().find("zeltran: " + notes.string() + ": not a card library"), std::string::npos)
        << tmux.history();
    EXPECT_EQ(readFile(notes), "Dear diary,\n");
}

// One race of two horses, then the farewell.
Answers oneRace() {
    Answers a = {"saratoga", "06/15/94", "5", "3"};
    add(a, raceHorses(2));
    add(a, {"n", "n", "n"});
    return a;
}

// A library as a writer left it, checked, is opened at the run's first
// results table, not before its title: nothing of SQLite's beside it at the
// first question, and the race stored all the same. Spoiled since, it is
// checked before the title again.
TEST_F(LibraryRun, ALibraryLeftCheckedIsOpenedAtTheFirstRaceAndOneChangedSinceIsCheckedFirst) {
    const std::string library = (dir.path() / "cards.sqlite").string();
    ASSERT_EQ(zeltran({"--library", library, "--import", twoRaces.string()}).status, 0);
    const fs::path liveJournal = dir.path() / "live.journal";
    {
        Tmux live({"env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY, "--journal", liveJournal.string(), "--library", library},
                  dir.path());
        ASSERT_TRUE(live.waitForText(titlePrompt)) << live.screen();
        live.type(" ");
        ASSERT_TRUE(live.waitForText(firstQuestion)) << live.screen();
        EXPECT_FALSE(fs::exists(library + "-wal"));
        EXPECT_FALSE(fs::exists(library + "-shm"));
        const Answers answers = oneRace();
        for (std::size_t i = 0; i < answers.size(); ++i) {
            live.answer(answers[i]);
            ASSERT_TRUE(pollUntil([&] { return readJournal(readFile(liveJournal)).entries.size() == i + 1; },
                                  Tmux::defaultTimeout))
                << "answer " << i << "\n"
                << live.screen();
        }
        ASSERT_TRUE(live.waitForExit()) << live.screen();
        EXPECT_EQ(live.exitStatus(), 0);
        EXPECT_EQ(live.history().find(libraryNotice), std::string::npos) << live.history();
    }
    EXPECT_EQ(SqliteCardLibrary(library, SqliteCardLibrary::Use::read).races().size(), 3u);

    std::string bytes = readFile(library);
    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\x5a';
    writeFile(library, bytes);
    Tmux spoiled({"env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY, "--no-journal", "--library", library}, dir.path(), 200, 25);
    ASSERT_TRUE(spoiled.waitForText(libraryNotice)) << spoiled.screen();
    ASSERT_TRUE(spoiled.waitForText(titlePrompt)) << spoiled.screen();
    spoiled.type(" ");
    ASSERT_TRUE(spoiled.waitForText(firstQuestion)) << spoiled.screen();
    spoiled.press("C-c");
    ASSERT_TRUE(spoiled.waitForExit()) << spoiled.screen();
    EXPECT_NE(spoiled.history().find("zeltran: " + library + ": the card library is damaged"), std::string::npos)
        << spoiled.history();
    EXPECT_EQ(readFile(library), bytes);
}

TEST_F(LibraryRun, TwoImportsAndALiveRunAtTheSameTimeAllGetIn) {
    const std::string library = (dir.path() / "cards.sqlite").string();
    // Journals of other tracks, so that every race is a race of its own.
    const std::string journal = readFile(twoRaces);
    std::vector<std::vector<std::string>> imports(2, std::vector<std::string>{"--library", library, "--import"});
    for (int i = 0; i < 20; ++i) {
        const fs::path file = dir.path() / ("track" + std::to_string(i) + ".journal");
        writeFile(file, replaced(journal, "track: belmont", "track: track " + std::to_string(i)));
        imports[static_cast<std::size_t>(i % 2)].push_back(file.string());
    }
    const fs::path liveJournal = dir.path() / "live.journal";
    Tmux live({"env", "LC_ALL=C.UTF-8", ZELTRAN_BINARY, "--journal", liveJournal.string(), "--library", library},
              dir.path());
    ASSERT_TRUE(live.waitForText(titlePrompt)) << live.screen();
    live.type(" ");
    ASSERT_TRUE(live.waitForText(firstQuestion)) << live.screen();
    const Answers answers = oneRace();
    // The imports go on while the live run reaches its results table.
    std::vector<std::future<CommandResult>> running;
    for (const auto& args : imports)
        running.push_back(std::async(std::launch::async, [&args] { return zeltran(args); }));
    // Each answer once the one before is in the journal, so that none lands
    // in a moment that drops keys.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        live.answer(answers[i]);
        ASSERT_TRUE(
            pollUntil([&] { return readJournal(readFile(liveJournal)).entries.size() == i + 1; }, Tmux::defaultTimeout))
            << "answer " << i << "\n"
            << live.screen();
    }
    for (auto& import : running) {
        const CommandResult result = import.get();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
    }
    ASSERT_TRUE(live.waitForExit()) << live.screen();
    EXPECT_EQ(live.exitStatus(), 0);
    const CommandResult exported = zeltran({"--library", library, "--export"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // 20 journals of 3 horses, and the live race of 2.
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1 + 20 * 3 + 2);
    EXPECT_NE(exported.out.find("SARATOGA,06/15/94,5,"), std::string::npos);

    // The live race with its journal and the lines of its answers there.
    const std::string typed = readFile(liveJournal);
    const auto lineOf = [&](const std::string& text) {
        return 1 +
               static_cast<int>(std::count(typed.begin(), typed.begin() + static_cast<long>(typed.find(text)), '\n'));
    };
    int liveRaces = 0;
    for (const StoredRace& race : SqliteCardLibrary(library).races()) {
        if (race.race.card.track != "SARATOGA") continue;
        ++liveRaces;
        EXPECT_EQ(race.race.journal, liveJournal.string());
        EXPECT_EQ(race.race.firstLine, lineOf("race-number: 5"));
        EXPECT_EQ(race.race.lastLine + 1, lineOf("hard-copy: n"));
    }
    EXPECT_EQ(liveRaces, 1);
}

}  // namespace
}  // namespace zeltran::test
