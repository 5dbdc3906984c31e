#include "terminal_run/real_terminal.hpp"

#include <unistd.h>

#include <exception>

#include "platform/terminal_errors.hpp"
#include "race/card_library.hpp"

namespace zeltran {

bool refuseUnlessTerminal(int fd, std::FILE* err) {
    if (isatty(fd)) return true;
    std::fputs("zeltran: standard input is not a terminal; run it in a terminal window.\n", err);
    return false;
}

RealDevices::RealDevices(TerminalSession& session)
    : display(session.unicode(), session.colour()), keys(session, display, clock) {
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
    } catch (const LibraryFault& fault) {
        end.error = fault.message;
    } catch (const std::exception& e) {
        end.error = e.what();
    } catch (...) {
        end.error = "unexpected failure";
    }
    return end;
}

}  // namespace zeltran
