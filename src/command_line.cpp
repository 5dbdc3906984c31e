#include "command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "console/printable.hpp"
#include "numbers/answer.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"

namespace zeltran {

namespace {

constexpr std::string_view usage =
    "Usage: zeltran [--journal FILE | --no-journal] [--library FILE | --no-library]\n"
    "       zeltran --resume [FILE]\n"
    "       zeltran --report FILE | --csv FILE | --explain FILE\n"
    "       zeltran --journals\n"
    "       zeltran [--library FILE] --import JOURNAL... | --export | --results\n"
    "       zeltran [--library FILE] --import-results FILE\n"
    "       zeltran [--library FILE] --stats [--track NAME] [--since DATE]\n"
    "               [--until DATE] [--sprints | --routes] [--csv | --model]\n"
    "       zeltran [--library FILE] --odds JOURNAL [--csv] | --card JOURNAL\n"
    "       zeltran [--library FILE | --no-library] [--pp-races N] --pp FILE...\n"
    "       zeltran -h | --help | -V | --version\n"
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
    "  --card JOURNAL   a page for the track: top horses, early speed, disagreements\n"
    "From past-performance files (the comma-delimited single-file layout):\n"
    "  --pp FILE...     each card typed through the dialogue: a journal per card,\n"
    "                   its races into the library\n"
    "  --pp-races N     how many past races the PCR totals use (1 to 10, 5)\n";

enum class Value { none, required, optional };

// What an option does: it asks for a mode (its value is the mode's file, or
// the first of its files), or it sets a field of the line.
struct OptionEntry {
    const char* name;
    char shortName;
    Value value;
    Mode mode = Mode::run;
    bool CommandLine::*flag = nullptr;
    std::optional<std::string> CommandLine::*setting = nullptr;
    // The arguments after it that are no options are more of its values.
    bool more = false;
    // What a required value is, for the message when it is missing.
    const char* needs = "a file name";
    // A setting that a second value would silently replace: refused.
    bool once = false;
};

// Every option. --help and --version are modes that any other mode gives way to.
constexpr OptionEntry optionTable[] = {
    {"help", 'h', Value::none, Mode::help},
    {"version", 'V', Value::none, Mode::version},
    {"journal", 0, Value::required, Mode::run, nullptr, &CommandLine::journal},
    {"no-journal", 0, Value::none, Mode::run, &CommandLine::noJournal},
    {"resume", 0, Value::optional, Mode::resume},
    {"report", 0, Value::required, Mode::report},
    // A file: the CSV of a journal; none: --stats and --odds as CSV.
    {"csv", 0, Value::optional, Mode::csv},
    {"explain", 0, Value::required, Mode::explain},
    {"journals", 0, Value::none, Mode::journals},
    {"library", 0, Value::required, Mode::run, nullptr, &CommandLine::library},
    {"no-library", 0, Value::none, Mode::run, &CommandLine::noLibrary},
    {"import", 0, Value::required, Mode::importJournals, nullptr, nullptr, true},
    {"export", 0, Value::none, Mode::exportLibrary},
    {"results", 0, Value::none, Mode::results},
    {"import-results", 0, Value::required, Mode::importResults},
    {"stats", 0, Value::none, Mode::stats},
    {"odds", 0, Value::required, Mode::odds},
    {"card", 0, Value::required, Mode::card},
    {"track", 0, Value::required, Mode::run, nullptr, &CommandLine::track, false, "a track's name", true},
    {"since", 0, Value::required, Mode::run, nullptr, &CommandLine::since, false, "a date mm/dd/yy", true},
    {"until", 0, Value::required, Mode::run, nullptr, &CommandLine::until, false, "a date mm/dd/yy", true},
    {"sprints", 0, Value::none, Mode::run, &CommandLine::sprints},
    {"routes", 0, Value::none, Mode::run, &CommandLine::routes},
    {"model", 0, Value::none, Mode::run, &CommandLine::model},
    {"pp", 0, Value::required, Mode::pastPerformances, nullptr, nullptr, true},
    {"pp-races", 0, Value::required, Mode::run, nullptr, &CommandLine::ppRacesGiven, false, "a number from 1 to 10"},
};

// The usage text and the option table agree: every option is in the text,
// and every "--word" of the text is an option.
constexpr bool optionLetter(char c) { return (c >= 'a' && c <= 'z') || c == '-'; }

constexpr bool usageNames(std::string_view name) {
    for (std::size_t at = usage.find("--"); at != std::string_view::npos; at = usage.find("--", at + 2)) {
        const std::size_t end = at + 2 + name.size();
        if (usage.substr(at + 2, name.size()) == name && (end == usage.size() || !optionLetter(usage[end])))
            return true;
    }
    return false;
}

constexpr bool usageNamesShort(char letter) {
    for (std::size_t at = usage.find(" -"); at != std::string_view::npos; at = usage.find(" -", at + 1)) {
        if (at + 3 < usage.size() && usage[at + 2] == letter && !optionLetter(usage[at + 3])) return true;
    }
    return false;
}

constexpr bool usageNamesEveryOption() {
    for (const OptionEntry& entry : optionTable) {
        if (!usageNames(entry.name)) return false;
        if (entry.shortName != 0 && !usageNamesShort(entry.shortName)) return false;
    }
    return true;
}

constexpr bool everyOptionOfTheUsageInTheTable() {
    for (std::size_t at = usage.find("--"); at != std::string_view::npos; at = usage.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < usage.size() && optionLetter(usage[end])) ++end;
        const std::string_view word = usage.substr(at + 2, end - at - 2);
        bool known = false;
        for (const OptionEntry& entry : optionTable) known = known || word == entry.name;
        if (!known) return false;
    }
    return true;
}

// Every mode but the plain run and the refusal is asked for by an option.
constexpr bool everyModeHasItsOption() {
    for (int mode = static_cast<int>(Mode::run); mode <= static_cast<int>(Mode::pastPerformances); ++mode) {
        if (mode == static_cast<int>(Mode::run) || mode == static_cast<int>(Mode::unknown)) continue;
        bool asked = false;
        for (const OptionEntry& entry : optionTable) asked = asked || static_cast<int>(entry.mode) == mode;
        if (!asked) return false;
    }
    return true;
}

static_assert(usageNamesEveryOption(), "an option of the table is not in the usage text");
static_assert(everyOptionOfTheUsageInTheTable(), "the usage text names an option the table does not have");
static_assert(everyModeHasItsOption(), "a mode no option asks for");

// getopt_long's code for an entry of the table: past every character.
constexpr int longCode(std::size_t entry) { return 256 + static_cast<int>(entry); }

// The modes that use the card library and nothing else.
bool libraryMode(Mode mode) {
    return mode == Mode::importJournals || mode == Mode::exportLibrary || mode == Mode::results ||
           mode == Mode::importResults;
}

// The modes of the figures, which read the card library.
bool statsMode(Mode mode) { return mode == Mode::stats || mode == Mode::odds || mode == Mode::card; }

std::string unknownArgument(std::string_view arg) { return "unknown argument \"" + printable(arg) + "\""; }

// The options as they were given, before they are checked against each other.
struct Given {
    CommandLine line;
    bool help = false;
    bool version = false;
    std::vector<Mode> modes;
    const OptionEntry* last = nullptr;  // the mode option given last

    void fail(std::string problem) {
        if (line.problem.empty()) line.problem = std::move(problem);
    }

    void take(const OptionEntry& entry, const std::optional<std::string>& value) {
        if (entry.mode == Mode::help)
            help = true;
        else if (entry.mode == Mode::version)
            version = true;
        else if (entry.flag != nullptr)
            line.*entry.flag = true;
        else if (entry.setting != nullptr && entry.once && line.*entry.setting)
            fail("--" + std::string(entry.name) + " is given twice: give it once");
        else if (entry.setting != nullptr)
            line.*entry.setting = value;
        else if (entry.mode == Mode::csv && (!value || value->empty()))
            line.csvOut = true;  // a mode of its own only with a journal
        else {
            modes.push_back(entry.mode);
            last = &entry;
            if (value && entry.more)
                line.files.push_back(*value);
            else if (value)
                line.file = *value;
        }
    }

    // An argument that is no option.
    void other(std::string_view arg) {
        if (last != nullptr && last->more)
            line.files.emplace_back(arg);
        else
            fail(unknownArgument(arg));
    }
};

// A date of --since or --until, as the race date is typed.
bool isDate(const std::string& text) {
    try {
        dayNumber(text);
        return true;
    } catch (const InvalidDate&) {
        return false;
    }
}

// What goes with --stats and --odds alone.
void checkFigures(Given& given) {
    const CommandLine& line = given.line;
    const std::vector<Mode>& modes = given.modes;
    const bool stats = std::find(modes.begin(), modes.end(), Mode::stats) != modes.end();
    const bool odds = std::find(modes.begin(), modes.end(), Mode::odds) != modes.end();
    if (line.csvOut && !stats && !odds) given.fail("\"--csv\" needs a file name");
    if ((line.track || line.since || line.until || line.sprints || line.routes || line.model) && !stats)
        given.fail("--track, --since, --until, --sprints, --routes and --model go with --stats");
    if (line.sprints && line.routes) given.fail("--sprints and --routes do not go together");
    if (line.model && line.csvOut) given.fail("--model shows text; it does not go with --csv");
    if (line.since && !isDate(*line.since)) given.fail("\"--since\" needs a date mm/dd/yy");
    if (line.until && !isDate(*line.until)) given.fail("\"--until\" needs a date mm/dd/yy");
    if (line.since && line.until && isDate(*line.since) && isDate(*line.until) &&
        dayNumber(*line.since) > dayNumber(*line.until))
        given.fail("--since " + fullDate(static_cast<long>(dayNumber(*line.since))) + " is after --until " +
                   fullDate(static_cast<long>(dayNumber(*line.until))) + ": no race could be taken");
}

// --pp-races: with --pp, and a number of races it can use.
void checkPastPerformances(Given& given, bool pp) {
    CommandLine& line = given.line;
    if (!line.ppRacesGiven) return;
    if (!pp) given.fail("--pp-races goes with --pp");
    const IntegerAnswer races = integerAnswer(*line.ppRacesGiven);
    if (races.status != NumberStatus::ok || races.value < 1 || races.value > pastperf::mostPcrRaces ||
        line.ppRacesGiven->find_first_not_of("0123456789") != std::string::npos)
        given.fail("\"--pp-races\" needs a number from 1 to 10");
    else
        line.ppRaces = races.value;
}

// The options that do not go together, one message each.
void checkTogether(Given& given) {
    CommandLine& line = given.line;
    const std::vector<Mode>& modes = given.modes;
    const bool explain = std::find(modes.begin(), modes.end(), Mode::explain) != modes.end();
    const bool journals = std::find(modes.begin(), modes.end(), Mode::journals) != modes.end();
    const bool library = std::any_of(modes.begin(), modes.end(), libraryMode);
    const bool figures = std::any_of(modes.begin(), modes.end(), statsMode);
    const bool pp = std::find(modes.begin(), modes.end(), Mode::pastPerformances) != modes.end();
    if (journals && (modes.size() > 1 || line.journal || line.noJournal))
        given.fail("--journals goes alone: it lists the journals and runs none");
    else if (modes.size() > 1)
        given.fail(
            pp        ? "--pp goes alone: not with another mode"
            : figures ? "--stats, --odds and --card are used one at a time, and not with another mode"
            : library
                ? "--import, --export, --results and --import-results are used one at a time, and not with another mode"
            : explain ? "--explain goes alone: not with --resume, --report or --csv"
                      : "--resume, --report and --csv are used one at a time");
    const bool batch = !modes.empty() && modes.front() != Mode::resume;
    if (line.journal && line.noJournal) given.fail("--journal and --no-journal do not go together");
    if ((line.journal || line.noJournal) && batch)
        given.fail(pp        ? "--pp keeps a journal of its own for each card; --journal and --no-journal do not apply"
                   : figures ? "--stats, --odds and --card keep no journal"
                   : library ? "--import, --export, --results and --import-results keep no journal"
                   : explain ? "--explain keeps no journal"
                             : "--report and --csv keep no journal");
    if (line.library && line.noLibrary) given.fail("--library and --no-library do not go together");
    if ((line.library || line.noLibrary) && batch && !library && !figures && !explain && !pp)
        given.fail("--report, --csv and --journals use no card library");
    if (line.noLibrary && figures)
        given.fail("--stats, --odds and --card read the card library; --no-library does not apply");
    if (line.noLibrary && library)
        given.fail(
            "--import, --export, --results and --import-results work on the card library; --no-library does not apply");
    if (line.journal && !modes.empty())
        given.fail("--resume goes on in the journal it replays; --journal does not apply");
    if (line.noJournal && !batch && !modes.empty())
        given.fail("--resume goes on in the journal it replays; --no-journal does not apply");
    checkFigures(given);
    checkPastPerformances(given, pp);
}

}  // namespace

const std::string_view usageText = usage;

CommandLine readCommandLine(int argc, char** argv) {
    // '-' first: the arguments that are no options come back in their place.
    std::string shortOptions = "-";
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < std::size(optionTable); ++i) {
        const OptionEntry& entry = optionTable[i];
        if (entry.shortName != 0) shortOptions += entry.shortName;
        // A value only after '=' as getopt_long sees it: the next argument is
        // taken below, and only when it does not look like an option.
        longOptions.push_back(
            {entry.name, entry.value == Value::none ? no_argument : optional_argument, nullptr, longCode(i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    Given given;
    // The short options of one argument count only when every one of them
    // is known: -hx is an unknown argument, not -h.
    int argument = 1;
    bool argumentKnown = true;
    std::vector<const OptionEntry*> shortOnes;
    const auto endArgument = [&] {
        if (argumentKnown) {
            for (const OptionEntry* entry : shortOnes) given.take(*entry, std::nullopt);
        }
        shortOnes.clear();
        argumentKnown = true;
    };
    opterr = 0;  // the messages are the program's own
    optind = 0;  // from the start, each time
    for (;;) {
        // The argument this call reads from, for its message.
        const int at = std::max(optind, 1);
        if (at != argument) {
            endArgument();
            argument = at;
        }
        const int code = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            given.other(optarg);
        } else if (code == '?') {
            // A short option not known is the argument whole: an unknown
            // one, or a file of an option that takes more (--import -x).
            const std::string_view arg = argv[at];
            if (arg.starts_with("--"))
                given.fail(unknownArgument(arg));
            else if (argumentKnown)
                given.other(arg);
            argumentKnown = false;
        } else if (code >= longCode(0)) {
            const OptionEntry& entry = optionTable[static_cast<std::size_t>(code - longCode(0))];
            std::optional<std::string> value;
            if (optarg != nullptr)
                value = optarg;
            else if (entry.value != Value::none && optind < argc && argv[optind][0] != '-')
                value = argv[optind++];
            if (entry.value == Value::required && (!value || value->empty())) {
                given.fail("\"--" + std::string(entry.name) + "\" needs " + entry.needs);
                continue;
            }
            given.take(entry, value);
        } else {
            const auto entry = std::find_if(std::begin(optionTable), std::end(optionTable),
                                            [code](const OptionEntry& e) { return e.shortName == code; });
            shortOnes.push_back(&*entry);
        }
    }
    endArgument();
    // After "--": arguments, not options.
    for (int i = optind; i < argc; ++i) given.other(argv[i]);

    checkTogether(given);
    CommandLine& line = given.line;
    const std::vector<Mode>& modes = given.modes;
    if (given.help)
        line.mode = Mode::help;
    else if (!line.problem.empty())
        line.mode = Mode::unknown;
    else
        line.mode = given.version ? Mode::version : modes.empty() ? Mode::run : modes.front();
    return std::move(line);
}

}  // namespace zeltran
