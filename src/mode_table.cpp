#include "mode_table.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "console/product.hpp"
#include "numbers/answer.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "runners.hpp"

namespace zeltran {

int runHelp(const CommandLine&) {
    const std::string& text = usageText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return exitOk;
}

int runVersion(const CommandLine&) {
    std::printf("%.*s %.*s\n", static_cast<int>(productName.size()), productName.data(),
                static_cast<int>(productVersion.size()), productVersion.data());
    return exitOk;
}

// What was not understood, and one line that points to --help.
int runUnknown(const CommandLine& line) {
    report(line.problem);
    std::fputs("Try \"zeltran --help\" for more information.\n", stderr);
    return exitBadArguments;
}

namespace {

// A date of --since or --until, as the race date is typed.
bool isDate(const std::string& text) {
    try {
        dayNumber(text);
        return true;
    } catch (const InvalidDate&) {
        return false;
    }
}

constexpr const char* aDate = "a date mm/dd/yy";
constexpr const char* aNumberOfRaces = "a number from 1 to 10";

std::string needs(std::string_view option, std::string_view what) {
    return "\"--" + std::string(option) + "\" needs " + std::string(what);
}

std::string checkRoutes(CommandLine& line) { return line.sprints ? "--sprints and --routes do not go together" : ""; }

std::string checkSince(CommandLine& line) { return isDate(*line.since) ? "" : needs("since", aDate); }

std::string checkUntil(CommandLine& line) {
    if (!isDate(*line.until)) return needs("until", aDate);
    // A bad --since was refused before.
    if (line.since && dayNumber(*line.since) > dayNumber(*line.until))
        return "--since " + fullDate(static_cast<long>(dayNumber(*line.since))) + " is after --until " +
               fullDate(static_cast<long>(dayNumber(*line.until))) + ": no race could be taken";
    return "";
}

std::string checkPpRaces(CommandLine& line) {
    const IntegerAnswer races = integerAnswer(*line.ppRacesGiven);
    if (races.status != NumberStatus::ok || races.value < 1 || races.value > pastperf::mostPcrRaces ||
        line.ppRacesGiven->find_first_not_of("0123456789") != std::string::npos)
        return needs("pp-races", aNumberOfRaces);
    line.ppRaces = races.value;
    return "";
}

constexpr std::string_view goWithStats = "--track, --since, --until, --sprints, --routes and --model go with --stats";

// An overlay's least edge: a plain decimal from 0 to 10 (a $1 bet that
// would win ten more on average is past any tote's mistake).
constexpr const char* anEdge = "an edge from 0 to 10, such as 0.2";

std::string checkEdge(CommandLine& line) {
    const std::string& text = *line.edgeGiven;
    const std::size_t point = text.find('.');
    const bool digitsOnly = text.find_first_not_of("0123456789.") == std::string::npos;
    const bool onePoint = point == std::string::npos || text.find('.', point + 1) == std::string::npos;
    const bool aDigit = text.find_first_of("0123456789") != std::string::npos;
    if (!digitsOnly || !onePoint || !aDigit) return needs("edge", anEdge);
    const double edge = std::strtod(text.c_str(), nullptr);
    if (edge > 10) return needs("edge", anEdge);
    line.edge = edge;
    return "";
}

using enum Setting;

// Every option that sets a field, in the order of Setting, which is the
// order a line is checked for them. One more is its field of CommandLine,
// its name in Setting, its entry here and the modes below that take it.
constexpr SettingEntry settingTable[] = {
    {.setting = journal,
     .name = "journal",
     .value = Value::required,
     .text = &CommandLine::journal,
     .refused = "--resume goes on in the journal it replays; --journal does not apply"},
    {.setting = noJournal,
     .name = "no-journal",
     .flag = &CommandLine::noJournal,
     .refused = "--resume goes on in the journal it replays; --no-journal does not apply"},
    {.setting = library, .name = "library", .value = Value::required, .text = &CommandLine::library},
    {.setting = noLibrary, .name = "no-library", .flag = &CommandLine::noLibrary},
    {.setting = csvOut,
     .name = "csv",
     .flag = &CommandLine::csvOut,
     .bareMode = true,
     .refused = "\"--csv\" needs a file name"},
    {.setting = track,
     .name = "track",
     .value = Value::required,
     .text = &CommandLine::track,
     .needs = "a track's name",
     .once = true,
     .refused = goWithStats},
    {.setting = sprints, .name = "sprints", .flag = &CommandLine::sprints, .refused = goWithStats},
    {.setting = routes, .name = "routes", .flag = &CommandLine::routes, .refused = goWithStats, .check = checkRoutes},
    {.setting = model, .name = "model", .flag = &CommandLine::model, .refused = goWithStats},
    {.setting = since,
     .name = "since",
     .value = Value::required,
     .text = &CommandLine::since,
     .needs = aDate,
     .once = true,
     .refused = goWithStats,
     .check = checkSince},
    {.setting = until,
     .name = "until",
     .value = Value::required,
     .text = &CommandLine::until,
     .needs = aDate,
     .once = true,
     .refused = goWithStats,
     .check = checkUntil},
    {.setting = tote,
     .name = "tote",
     .value = Value::required,
     .text = &CommandLine::tote,
     .once = true,
     .refused = "--tote goes with --odds and --card"},
    {.setting = edge,
     .name = "edge",
     .value = Value::required,
     .text = &CommandLine::edgeGiven,
     .needs = anEdge,
     .once = true,
     .refused = "--edge goes with --odds and --card",
     .check = checkEdge},
    {.setting = ppRaces,
     .name = "pp-races",
     .value = Value::required,
     .text = &CommandLine::ppRacesGiven,
     .needs = aNumberOfRaces,
     .refused = "--pp-races goes with --pp",
     .check = checkPpRaces},
};

constexpr Family journalsAlone{"--journals goes alone: it lists the journals and runs none", journal | noJournal};
constexpr Family pastPerformances{"--pp goes alone: not with another mode"};
constexpr Family figures{"--stats, --odds and --card are used one at a time, and not with another mode"};
constexpr Family backtests{"--backtest goes alone: not with another mode"};
constexpr Family libraryWork{
    "--import, --export, --results and --import-results are used one at a time, and not with another mode"};
constexpr Family explanations{"--explain goes alone: not with --resume, --report or --csv"};
constexpr Family replays{"--resume, --report and --csv are used one at a time"};
constexpr const Family* familyOrder[] = {&journalsAlone, &pastPerformances, &figures, &backtests,
                                         &libraryWork,   &explanations,     &replays};

constexpr std::string_view reportsKeepNoJournal = "--report and --csv keep no journal";
constexpr std::string_view reportsUseNoLibrary = "--report, --csv and --journals use no card library";
constexpr std::string_view libraryKeepsNoJournal = "--import, --export, --results and --import-results keep no journal";
constexpr std::string_view libraryNeedsLibrary =
    "--import, --export, --results and --import-results work on the card library; --no-library does not apply";
constexpr std::string_view figuresKeepNoJournal = "--stats, --odds and --card keep no journal";
constexpr std::string_view figuresNeedLibrary =
    "--stats, --odds and --card read the card library; --no-library does not apply";

constexpr SettingSet aRun = journal | noJournal | library | noLibrary;

// Every mode, in the order of the usage lines: as tmux's cmd_entry, its
// option, its value, its family, the settings it takes and its words for
// the others, its usage line and its runner. A mode is added here and
// nowhere else but its line in the help text below (checked when the
// program is built): getopt_long's options, the checks of a line, the
// usage text and the dispatch all read this table.
constexpr ModeEntry modeTable[] = {
    {.takes = aRun, .usage = "[--journal FILE | --no-journal] [--library FILE | --no-library]", .run = runOnTerminal},
    {.name = "resume",
     .value = Value::optional,
     .family = &replays,
     .takes = library | noLibrary,
     .usage = "--resume [FILE]",
     .run = runResume},
    {.name = "report",
     .value = Value::required,
     .family = &replays,
     .keepsNoJournal = reportsKeepNoJournal,
     .usesNoLibrary = reportsUseNoLibrary,
     .usage = "--report FILE",
     .run = runReport},
    // A file: the CSV of a journal; none: --stats and --odds as CSV.
    {.name = "csv",
     .value = Value::optional,
     .bare = csvOut,
     .family = &replays,
     .keepsNoJournal = reportsKeepNoJournal,
     .usesNoLibrary = reportsUseNoLibrary,
     .usage = "--csv FILE",
     .sameLine = true,
     .run = runCsv},
    {.name = "explain",
     .value = Value::required,
     .family = &explanations,
     .takes = library | noLibrary,
     .keepsNoJournal = "--explain keeps no journal",
     .usage = "--explain FILE",
     .sameLine = true,
     .run = runExplain},
    {.name = "journals",
     .family = &journalsAlone,
     .usesNoLibrary = reportsUseNoLibrary,
     .usage = "--journals",
     .run = runJournals},
    {.name = "import",
     .value = Value::required,
     .more = true,
     .family = &libraryWork,
     .takes = library,
     .keepsNoJournal = libraryKeepsNoJournal,
     .usesNoLibrary = libraryNeedsLibrary,
     .usage = "[--library FILE] --import JOURNAL...",
     .run = runImport},
    {.name = "export",
     .family = &libraryWork,
     .takes = library,
     .keepsNoJournal = libraryKeepsNoJournal,
     .usesNoLibrary = libraryNeedsLibrary,
     .usage = "--export",
     .sameLine = true,
     .run = runExport},
    {.name = "results",
     .family = &libraryWork,
     .takes = library,
     .keepsNoJournal = libraryKeepsNoJournal,
     .usesNoLibrary = libraryNeedsLibrary,
     .usage = "--results",
     .sameLine = true,
     .run = runResults},
    {.name = "import-results",
     .value = Value::required,
     .family = &libraryWork,
     .takes = library,
     .keepsNoJournal = libraryKeepsNoJournal,
     .usesNoLibrary = libraryNeedsLibrary,
     .usage = "[--library FILE] --import-results FILE",
     .run = runImportResults},
    {.name = "stats",
     .family = &figures,
     .takes = library | csvOut | track | sprints | routes | model | since | until,
     .keepsNoJournal = figuresKeepNoJournal,
     .usesNoLibrary = figuresNeedLibrary,
     .usage = "[--library FILE] --stats [--track NAME] [--since DATE]\n"
              "               [--until DATE] [--sprints | --routes] [--csv] [--model]",
     .run = runStats},
    {.name = "odds",
     .value = Value::required,
     .family = &figures,
     .takes = library | csvOut | tote | edge,
     .keepsNoJournal = figuresKeepNoJournal,
     .usesNoLibrary = figuresNeedLibrary,
     .usage = "[--library FILE] --odds JOURNAL [--tote FILE] [--edge E] [--csv]",
     .run = runOdds},
    {.name = "card",
     .value = Value::required,
     .family = &figures,
     .takes = library | tote | edge,
     .keepsNoJournal = figuresKeepNoJournal,
     .usesNoLibrary = figuresNeedLibrary,
     .usage = "[--library FILE] --card JOURNAL [--tote FILE] [--edge E]",
     .run = runCard},
    {.name = "backtest",
     .family = &backtests,
     .takes = library | csvOut | track | sprints | routes | since | until,
     .keepsNoJournal = "--backtest keeps no journal",
     .usesNoLibrary = "--backtest reads the card library; --no-library does not apply",
     .usage = "[--library FILE] --backtest [--track NAME] [--since DATE]\n"
              "               [--until DATE] [--sprints | --routes] [--csv]",
     .run = runBacktest},
    {.name = "pp",
     .value = Value::required,
     .more = true,
     .family = &pastPerformances,
     .takes = library | noLibrary | ppRaces,
     .keepsNoJournal = "--pp keeps a journal of its own for each card; --journal and --no-journal do not apply",
     .usage = "[--library FILE | --no-library] [--pp-races N] --pp FILE...",
     .run = runPastPerformances},
    {.name = "help", .shortName = 'h', .wins = Wins::overAll, .usage = "-h | --help", .run = runHelp},
    {.name = "version",
     .shortName = 'V',
     .wins = Wins::overModes,
     .usage = "-V | --version",
     .sameLine = true,
     .run = runVersion},
};

}  // namespace

namespace {

constexpr std::string_view help =
    "Runs the ZELTRAN Thoroughbred Handicapper full-screen on this terminal\n"
    "(at least 80 columns by 25 rows). Reads ZELTRAN.CFG and saves results\n"
    "files in the current folder. Every answer goes to a card journal in\n"
    "$XDG_STATE_HOME/zeltran (~/.local/state/zeltran), or to --journal FILE.\n"
    "  --resume [FILE]  replay the newest unfinished journal started in this\n"
    "                   folder (or FILE) and go on typing\n"
    "  --journals       list the journals, the one written to last first\n"
    "  --report FILE    the race reports of a journal, on standard output\n"
    "  --csv FILE       its rated horses as CSV, on standard output\n"
    "  --explain FILE   how every figure of it was reached, with notes on\n"
    "                   answers that look mistyped, on standard output\n"
    "Every finished race also goes to the card library, cards.sqlite in\n"
    "$XDG_DATA_HOME/zeltran (~/.local/share/zeltran), or to --library FILE.\n"
    "  --import JOURNAL...  add the finished races of journals to the library\n"
    "  --export         every race and horse of the library with its results,\n"
    "                   as CSV on standard output\n"
    "  --results        type the results of its races: finishes, scratches, payoffs\n"
    "  --import-results FILE  the results of races from a CSV file\n"
    "From the races of the library with results (DATE is mm/dd/yy):\n"
    "  --stats          what each figure's top horses have won and paid\n"
    "  --model          with --stats: the odds model and how well it foretells\n"
    "  --odds JOURNAL   a fair-odds line for the card of a journal\n"
    "  --tote FILE      with --odds and --card: the tote board before post\n"
    "                   (columns race,horse,odds)\n"
    "  --card JOURNAL   a page for the track: top horses, early speed, disagreements\n"
    "  --edge E         with --odds and --card: an overlay's least edge, chance x\n"
    "                   (public odds + 1) - 1 (0.2)\n"
    "  --backtest       $2 win bets walked forward by day: the model's overlays,\n"
    "                   Kelly stakes and the favourite, each with its return\n"
    "From past-performance files (the comma-delimited single-file layout):\n"
    "  --pp FILE...     each card typed through the dialogue: a journal per card,\n"
    "                   its races into the library\n"
    "  --pp-races N     how many past races the PCR totals use (1 to 10, 5)\n";

// The table checked when the program is built.

constexpr bool settingsInTheirOrder() {
    for (std::size_t i = 0; i < std::size(settingTable); ++i) {
        if (static_cast<std::size_t>(settingTable[i].setting) != i) return false;
    }
    return std::size(settingTable) == static_cast<std::size_t>(ppRaces) + 1;
}

// Each mode refuses, in some words, every setting it does not take.
constexpr bool everyRefusalHasWords() {
    for (const ModeEntry& mode : modeTable) {
        if (mode.wins != Wins::no) continue;
        for (const SettingEntry& setting : settingTable) {
            const Setting s = setting.setting;
            const bool journalOne = s == journal || s == noJournal;
            const bool libraryOne = s == library || s == noLibrary;
            const bool worded = !setting.refused.empty() || (journalOne && !mode.keepsNoJournal.empty()) ||
                                (libraryOne && !mode.usesNoLibrary.empty()) ||
                                (mode.family != nullptr && mode.family->alsoRefuses.has(s));
            if (!mode.takes.has(s) && !worded) return false;
        }
    }
    return true;
}

// One plain run, the first; every other mode is asked for by an option and
// is of a family that has its place in the order, or gives way to none.
constexpr bool everyModeAskedFor() {
    if (modeTable[0].name != nullptr || modeTable[0].family != nullptr) return false;
    for (std::size_t i = 1; i < std::size(modeTable); ++i) {
        const ModeEntry& mode = modeTable[i];
        if (mode.name == nullptr) return false;
        if ((mode.family == nullptr) != (mode.wins != Wins::no)) return false;
        bool placed = mode.family == nullptr;
        for (const Family* family : familyOrder) placed = placed || family == mode.family;
        if (!placed) return false;
    }
    return true;
}

// The usage text and the table agree: every option is in the text, and
// every "--word" of the text is an option.
constexpr bool optionLetter(char c) { return (c >= 'a' && c <= 'z') || c == '-'; }

constexpr bool names(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find("--"); at != std::string_view::npos; at = text.find("--", at + 2)) {
        const std::size_t end = at + 2 + name.size();
        if (text.substr(at + 2, name.size()) == name && (end == text.size() || !optionLetter(text[end]))) return true;
    }
    return false;
}

constexpr bool namesShort(std::string_view text, char letter) {
    for (std::size_t at = text.find("-"); at != std::string_view::npos; at = text.find("-", at + 1)) {
        const bool alone = at == 0 || text[at - 1] == ' ';
        if (alone && at + 2 <= text.size() && text[at + 1] == letter &&
            (at + 2 == text.size() || !optionLetter(text[at + 2])))
            return true;
    }
    return false;
}

constexpr bool usageNames(std::string_view name) {
    if (names(help, name)) return true;
    for (const ModeEntry& mode : modeTable) {
        if (names(mode.usage, name)) return true;
    }
    return false;
}

constexpr bool usageNamesEveryOption() {
    for (const ModeEntry& mode : modeTable) {
        if (mode.name != nullptr && !usageNames(mode.name)) return false;
        if (mode.shortName != 0 && !namesShort(mode.usage, mode.shortName)) return false;
    }
    for (const SettingEntry& setting : settingTable) {
        if (!usageNames(setting.name)) return false;
    }
    return true;
}

constexpr bool knownOption(std::string_view word) {
    for (const ModeEntry& mode : modeTable) {
        if (mode.name != nullptr && word == mode.name) return true;
    }
    for (const SettingEntry& setting : settingTable) {
        if (word == setting.name) return true;
    }
    return false;
}

constexpr bool namesOnlyOptions(std::string_view text) {
    for (std::size_t at = text.find("--"); at != std::string_view::npos; at = text.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < text.size() && optionLetter(text[end])) ++end;
        if (!knownOption(text.substr(at + 2, end - at - 2))) return false;
    }
    return true;
}

constexpr bool everyOptionOfTheUsageInTheTable() {
    for (const ModeEntry& mode : modeTable) {
        if (!namesOnlyOptions(mode.usage)) return false;
    }
    return namesOnlyOptions(help);
}

static_assert(settingsInTheirOrder(), "the settings are not in the order of Setting");
static_assert(everyRefusalHasWords(), "a mode that does not take a setting has no words to refuse it in");
static_assert(everyModeAskedFor(), "a mode no option asks for, or of a family without its place");
static_assert(usageNamesEveryOption(), "an option of the table is not in the usage text");
static_assert(everyOptionOfTheUsageInTheTable(), "the usage text names an option the table does not have");

}  // namespace

const std::string_view helpText = help;

std::span<const ModeEntry> modeEntries() { return modeTable; }
std::span<const SettingEntry> settingEntries() { return settingTable; }
std::span<const Family* const> familiesFirstToLast() { return familyOrder; }

int runMode(const CommandLine& line) { return line.problem.empty() ? line.mode->run(line) : runUnknown(line); }

}  // namespace zeltran
