#include "dialogue_run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <typeinfo>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "dialogue_devices.hpp"
#include "dialogue_script.hpp"
#include "flow/main_flow.hpp"
#include "race/records.hpp"

namespace zeltran::fuzz {
namespace {

constexpr const char* settingsFileName = "ZELTRAN.CFG";
constexpr std::string_view farewellText = "Thanks for using the ZELTRAN Thoroughbred Handicapper.";
constexpr std::string_view failureText = "You must have screwed up.  You'll have to start over...";

std::filesystem::path scratchFolder;
int previousFolder = -1;

void removeScratchFolder() {
    std::error_code ec;
    if (!scratchFolder.empty()) std::filesystem::remove_all(scratchFolder, ec);
}

// The working folder is the scratch folder while this lives. The fuzzer
// reads and writes its corpus relative to the folder it was started in, so
// the run goes back there when it ends.
class InScratch {
public:
    InScratch() {
        if (scratchFolder.empty()) finding("no scratch folder: makeScratchFolder was not called");
        if (::chdir(scratchFolder.c_str()) != 0) finding("cannot enter the scratch folder");
    }
    ~InScratch() {
        if (::fchdir(previousFolder) != 0) finding("cannot leave the scratch folder");
    }
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;
};

void prepareSettings(const SettingsChoice& choice) {
    std::error_code ec;
    std::filesystem::remove_all(settingsFileName, ec);
    if (ec) finding("cannot clear ZELTRAN.CFG in the scratch folder");
    switch (choice.kind) {
        case SettingsChoice::Kind::none:
            break;
        case SettingsChoice::Kind::file: {
            std::ofstream out(settingsFileName, std::ios::binary | std::ios::trunc);
            out.write(choice.bytes.data(), static_cast<std::streamsize>(choice.bytes.size()));
            if (!out) finding("cannot write ZELTRAN.CFG in the scratch folder");
            break;
        }
        case SettingsChoice::Kind::folder:
            if (!std::filesystem::create_directory(settingsFileName, ec)) finding("cannot make the ZELTRAN.CFG folder");
            break;
    }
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

void makeScratchFolder() {
    if (!scratchFolder.empty()) return;
    previousFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (previousFolder < 0) finding("cannot open the working folder");
    std::string pattern = (std::filesystem::temp_directory_path() / "zeltran-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) finding("cannot make a scratch folder");
    scratchFolder = pattern;
    std::atexit(removeScratchFolder);
}

DialogueResult runDialogue(const std::uint8_t* data, std::size_t size, bool logPrompts) {
    Script script = decodeScript(data, size);
    const InScratch here;
    prepareSettings(script.settings);

    Watchdog watchdog;
    VirtualClock clock{watchdog};
    DialogueDisplay display{watchdog};
    DialoguePrinter printer;
    DialogueFiles files;
    DialogueKeys keys{clock, watchdog, printer, files, std::move(script.steps)};
    Console console{Devices{display, keys, clock, printer, files}};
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
