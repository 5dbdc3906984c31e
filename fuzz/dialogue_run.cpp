#include "dialogue_run.hpp"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "dialogue_devices.hpp"
#include "dialogue_script.hpp"
#include "flow/main_flow.hpp"
#include "race/records.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran::fuzz {
namespace {

constexpr std::string_view farewellText = "Thanks for using the ZELTRAN Thoroughbred Handicapper.";
constexpr std::string_view failureText = "You must have screwed up.  You'll have to start over...";

// The file the script chose, in memory.
std::optional<std::string> settingsBytes(const SettingsChoice& choice) {
    switch (choice.kind) {
        case SettingsChoice::Kind::none: return std::string();  // created empty
        case SettingsChoice::Kind::file: return choice.bytes;
        case SettingsChoice::Kind::folder: break;  // cannot be read
    }
    return std::nullopt;
}

bool screenShows(const Screen& screen, std::string_view text) {
    for (int r = 1; r <= Screen::rows; ++r)
        if (screen.rowText(r).find(text) != std::string::npos) return true;
    return false;
}

void checkFarewell(const Screen& screen) {
    const std::string row = screen.rowText(4);
    if (row.compare(0, 9, std::string(9, ' ')) != 0 || row.compare(9, farewellText.size(), farewellText) != 0)
        finding("the run ended in the farewell without the thanks line on row 4 at column 10");
}

// The real rating of a horse, counting the horses of each race: the table
// lives for the whole run, so a race starts again at the first row seen.
class CountedRating {
public:
    explicit CountedRating(DialogueKeys& keys) : keys_(keys) {}
    void operator()(const HorseContext& horse) {
        if (firstRow_ == nullptr) firstRow_ = &horse.row;
        horsesInRace_ = &horse.row == firstRow_ ? 1 : horsesInRace_ + 1;
        if (horsesInRace_ > maxHorses) finding("more than 15 horses rated in one race");
        keys_.nameHorseFrom(horse.row.name);
        rateHorse(horse);
    }

private:
    DialogueKeys& keys_;
    const HorseRow* firstRow_ = nullptr;
    int horsesInRace_ = 0;
};

}  // namespace

DialogueResult runDialogue(const std::uint8_t* data, std::size_t size, bool logPrompts) {
    Script script = decodeScript(data, size);

    Watchdog watchdog;
    VirtualClock clock{watchdog};
    DialogueDisplay display{watchdog};
    DialoguePrinter printer;
    DialogueFiles files;
    DialogueKeys keys{clock, watchdog, printer, files, std::move(script.steps)};
    scripted::FakeSettingsFile settingsFile;
    settingsFile.bytes = settingsBytes(script.settings);
    CardConsole console{Devices{display, keys, clock, printer, files, settingsFile}};
    keys.watch(console.screen());
    DialogueResult result;
    if (logPrompts) keys.logPrompts(result.prompts);

    try {
        const RunEnd end = runProgram(console, CountedRating{keys});
        if (end == RunEnd::farewell) {
            checkFarewell(console.screen());
            result.end = DialogueEnd::farewell;
        } else {
            if (!screenShows(console.screen(), failureText))
                finding("the run ended in the general failure without its message");
            result.end = DialogueEnd::generalFailure;
        }
    } catch (const ScriptEnded&) {
        result.end = DialogueEnd::atQuestion;
    } catch (const OutputFault& fault) {
        finding("an output fault left the run: code " + std::to_string(fault.code));
    } catch (const std::exception& e) {
        finding(std::string("an exception left the run: ") + typeid(e).name() + ": " + e.what());
    } catch (...) {
        finding("an exception of unknown type left the run");
    }
    return result;
}

}  // namespace zeltran::fuzz
