#include "terminal_run/real_terminal.hpp"

#include <exception>

#include "platform/terminal_errors.hpp"

namespace zeltran {

RealDialogueDevices::RealDialogueDevices(TerminalSession& session)
    : display(session.unicode(), session.colour()), keys(session, display, clock) {}

RealDevices::RealDevices(TerminalSession& session) : RealDialogueDevices(session) {
    printer.giveUpWhen(session.wakeFd(), [&session] { return session.endingSignalPending(); });
    files.onSignal(session.wakeFd(), [this] { keys.takeSignals(); });
}

DialogueEnd endOfDialogue(const std::function<int()>& dialogue, int failed) {
    DialogueEnd end{failed, false, {}};
    try {
        end.status = dialogue();
    } catch (const TerminalLost&) {
        end.terminalLost = true;
    } catch (const Interrupted&) {
    } catch (const std::exception& e) {
        // Every other Fault, and the standard library's own (no memory).
        end.error = e.what();
    }
    return end;
}

}  // namespace zeltran
