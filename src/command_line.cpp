#include "command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "console/printable.hpp"
#include "mode_table.hpp"

namespace zeltran {

namespace {

std::string unknownArgument(std::string_view arg) { return "unknown argument \"" + printable(arg) + "\""; }

std::string bothGiven(const SettingEntry& a, const SettingEntry& b) {
    return "--" + std::string(a.name) + " and --" + std::string(b.name) + " do not go together";
}

const SettingEntry& entryOf(Setting setting) { return settingEntries()[static_cast<std::size_t>(setting)]; }

// An option of the command line: a mode's or a setting's.
struct Option {
    const ModeEntry* mode = nullptr;
    const SettingEntry* setting = nullptr;

    const char* name() const { return mode != nullptr ? mode->name : setting->name; }
    Value value() const { return mode != nullptr ? mode->value : setting->value; }
    const char* needs() const { return mode != nullptr ? mode->needs : setting->needs; }
    char shortName() const { return mode != nullptr ? mode->shortName : char{0}; }
};

// The options of getopt_long, each the code of its place here: past every
// character.
std::vector<Option> options() {
    std::vector<Option> all;
    for (const ModeEntry& mode : modeEntries()) {
        if (mode.name != nullptr) all.push_back({&mode, nullptr});
    }
    for (const SettingEntry& setting : settingEntries()) {
        if (!setting.bareMode) all.push_back({nullptr, &setting});
    }
    return all;
}

constexpr int longCode(std::size_t option) { return 256 + static_cast<int>(option); }

// The options as they were given, before they are checked against each other.
struct Given {
    CommandLine line;
    const ModeEntry* wins = nullptr;
    std::vector<const ModeEntry*> modes;
    const ModeEntry* last = nullptr;  // the mode option given last

    void fail(std::string problem) {
        if (line.problem.empty()) line.problem = std::move(problem);
    }

    void set(const SettingEntry& setting, const std::optional<std::string>& value) {
        if (setting.flag != nullptr)
            line.*setting.flag = true;
        else if (setting.once && line.*setting.text)
            fail("--" + std::string(setting.name) + " is given twice: give it once");
        else
            line.*setting.text = value;
    }

    void take(const Option& option, const std::optional<std::string>& value) {
        if (option.setting != nullptr) return set(*option.setting, value);
        const ModeEntry& mode = *option.mode;
        if (mode.wins != Wins::no) {
            if (wins == nullptr || mode.wins > wins->wins) wins = &mode;
        } else if (mode.bare && (!value || value->empty())) {
            set(entryOf(*mode.bare), std::nullopt);  // a mode of its own only with a value
        } else {
            modes.push_back(&mode);
            last = &mode;
            if (value && mode.more)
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

    bool given(Setting setting) const {
        const SettingEntry& entry = entryOf(setting);
        return entry.flag != nullptr ? line.*entry.flag : (line.*entry.text).has_value();
    }
};

// Why the options do not go together, or nothing. A line with several
// faults is refused for the first of: two modes; the journal and the
// library, which each mode refuses in words of its own; then each setting in
// its order, one the mode does not take, then its value.
std::string refusal(Given& given) {
    const std::vector<const ModeEntry*>& modes = given.modes;
    const ModeEntry& mode = modes.empty() ? modeEntries().front() : *modes.front();
    const auto among = [&](const Family* family) {
        return std::any_of(modes.begin(), modes.end(), [&](const ModeEntry* m) { return m->family == family; });
    };
    const auto givenOf = [&](SettingSet settings) {
        return std::any_of(settingEntries().begin(), settingEntries().end(),
                           [&](const SettingEntry& s) { return settings.has(s.setting) && given.given(s.setting); });
    };
    const bool alone = mode.family != nullptr && givenOf(mode.family->alsoRefuses);
    if (modes.size() > 1 || alone) {
        for (const Family* family : familiesFirstToLast()) {
            if (among(family)) return std::string(family->together);
        }
    }
    const auto refusedOf = [&](SettingSet settings) {
        return std::any_of(settingEntries().begin(), settingEntries().end(), [&](const SettingEntry& s) {
            return settings.has(s.setting) && given.given(s.setting) && !mode.takes.has(s.setting);
        });
    };
    using enum Setting;
    if (given.given(journal) && given.given(noJournal)) return bothGiven(entryOf(journal), entryOf(noJournal));
    if (!mode.keepsNoJournal.empty() && refusedOf(journal | noJournal)) return std::string(mode.keepsNoJournal);
    if (given.given(library) && given.given(noLibrary)) return bothGiven(entryOf(library), entryOf(noLibrary));
    if (!mode.usesNoLibrary.empty() && refusedOf(library | noLibrary)) return std::string(mode.usesNoLibrary);
    for (const SettingEntry& setting : settingEntries()) {
        if (!given.given(setting.setting)) continue;
        if (!mode.takes.has(setting.setting)) return std::string(setting.refused);
        if (setting.check != nullptr) {
            std::string problem = setting.check(given.line);
            if (!problem.empty()) return problem;
        }
    }
    return "";
}

std::string usageOf(std::span<const ModeEntry> modes) {
    std::string text = "Usage: zeltran ";
    for (const ModeEntry& mode : modes) {
        if (&mode != &modes.front()) text += mode.sameLine ? " | " : "\n       zeltran ";
        text += mode.usage;
    }
    return text + "\n" + std::string(helpText);
}

}  // namespace

const std::string& usageText() {
    static const std::string text = usageOf(modeEntries());
    return text;
}

CommandLine readCommandLine(int argc, char** argv) {
    const std::vector<Option> all = options();
    // '-' first: the arguments that are no options come back in their place.
    std::string shortOptions = "-";
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].shortName() != 0) shortOptions += all[i].shortName();
        // A value only after '=' as getopt_long sees it: the next argument is
        // taken below, and only when it does not look like an option.
        longOptions.push_back(
            {all[i].name(), all[i].value() == Value::none ? no_argument : optional_argument, nullptr, longCode(i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    Given given;
    // The short options of one argument count only when every one of them
    // is known: -hx is an unknown argument, not -h.
    int argument = 1;
    bool argumentKnown = true;
    std::vector<const Option*> shortOnes;
    const auto endArgument = [&] {
        if (argumentKnown) {
            for (const Option* option : shortOnes) given.take(*option, std::nullopt);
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
            const Option& option = all[static_cast<std::size_t>(code - longCode(0))];
            std::optional<std::string> value;
            if (optarg != nullptr)
                value = optarg;
            else if (option.value() != Value::none && optind < argc && argv[optind][0] != '-')
                value = argv[optind++];
            if (option.value() == Value::required && (!value || value->empty())) {
                given.fail("\"--" + std::string(option.name()) + "\" needs " + option.needs());
                continue;
            }
            given.take(option, value);
        } else {
            const auto option =
                std::find_if(all.begin(), all.end(), [code](const Option& o) { return o.shortName() == code; });
            shortOnes.push_back(&*option);
        }
    }
    endArgument();
    // After "--": arguments, not options.
    for (int i = optind; i < argc; ++i) given.other(argv[i]);

    if (given.line.problem.empty()) given.fail(refusal(given));
    CommandLine& line = given.line;
    if (given.wins != nullptr && given.wins->wins == Wins::overAll) {
        line.mode = given.wins;
        line.problem.clear();
    } else if (line.problem.empty()) {
        line.mode = given.wins != nullptr ? given.wins
                    : given.modes.empty() ? &modeEntries().front()
                                          : given.modes.front();
    }
    return std::move(line);
}

}  // namespace zeltran
