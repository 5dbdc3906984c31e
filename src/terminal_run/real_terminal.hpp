#pragma once
// A dialogue on the real terminal, as both runs on it go: the real devices
// after the session, and the ends a dialogue can come to.
#include <functional>
#include <string>

#include "console/devices.hpp"
#include "platform/cups_printer.hpp"
#include "platform/curses_display.hpp"
#include "platform/real_clock.hpp"
#include "platform/results_file_system.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_session.hpp"

namespace zeltran {

// The screen, keys and clock of a dialogue, made once the session holds
// the terminal.
class RealDialogueDevices {
public:
    explicit RealDialogueDevices(TerminalSession& session);
    RealDialogueDevices(const RealDialogueDevices&) = delete;
    RealDialogueDevices& operator=(const RealDialogueDevices&) = delete;

    DialogueDevices dialogueDevices() { return {display, keys, clock}; }

    CursesDisplay display;
    RealClock clock;
    TerminalKeys keys;
};

// A card's dialogue: those, and the printer and the results files; a print
// or a save that waits gives up when a signal ends the run.
class RealDevices : public RealDialogueDevices {
public:
    explicit RealDevices(TerminalSession& session);

    Devices devices(SettingsFile& settingsFile) { return {display, keys, clock, printer, files, settingsFile}; }

    CupsPrinter printer;
    ResultsFileSystem files;
};

// How a dialogue ended: the status it returned, or `failed` when it was cut
// short: the terminal lost, a signal, or a fault with its message.
struct DialogueEnd {
    int status = 0;
    bool terminalLost = false;
    std::string error;
};
DialogueEnd endOfDialogue(const std::function<int()>& dialogue, int failed);

}  // namespace zeltran
