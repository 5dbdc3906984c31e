#include "platform/terminal_session.hpp"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/printable.hpp"
#include "numbers/fault.hpp"
#include "platform/terminal_glyphs.hpp"
#include "platform/terminal_palette.hpp"

namespace zeltran {

bool refuseUnlessTerminal(int fd, std::FILE* err) {
    if (isatty(fd)) return true;
    std::fputs(problemLine("standard input is not a terminal; run it in a terminal window.").c_str(), err);
    return false;
}
namespace {

// Short enough that Escape alone answers at once, long enough for the
// bytes of a function key sent over a network.
constexpr int escapeDelayMs = 25;

std::string capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// Why curses cannot draw the screen on the terminal set up last, if so.
std::string whyNoScreen() {
    if (capability("cup").empty()) return "it has no cursor addressing";
    if (capability("clear").empty()) return "it cannot clear the screen";
    return {};
}

// Setting the terminal mode from the background stops the process with
// SIGTTOU unless the signal is blocked. The shell's mode must go back all
// the same when the shell has taken the terminal back already (Ctrl-Z
// stopped a parent shell first).
class TtouBlocked {
public:
    TtouBlocked() {
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, &previous_);
    }
    ~TtouBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    TtouBlocked(const TtouBlocked&) = delete;
    TtouBlocked& operator=(const TtouBlocked&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace

TerminalSession::TerminalSession() {
    if (tcgetattr(STDIN_FILENO, &shellMode_) != 0) throw Fault("standard input is not a terminal");
    unicode_ = utf8Locale();

    if (isatty(STDOUT_FILENO)) {
        output_ = stdout;
    } else {
        output_ = std::fopen("/dev/tty", "w");
        if (output_ == nullptr) throw Fault("cannot open the terminal for output");
        ownsOutput_ = true;
    }

    // Checked on its own first: newterm leaks when the type is unknown, and
    // a terminal it cannot use must be left as it is.
    const char* term = std::getenv("TERM");
    const std::string termName = std::string("\"") + (term ? term : "") + "\"";
    const std::string cannotDraw = "cannot draw the screen on the terminal type " + termName + ": ";
    std::string refusal;
    int found = 0;
    if (setupterm(nullptr, fileno(output_), &found) != OK) {
        // Found and refused all the same: a hard-copy terminal.
        refusal = found == 1 ? cannotDraw + "it is a hard-copy terminal" : "cannot use the terminal type " + termName;
    } else {
        const std::string why = whyNoScreen();
        del_curterm(cur_term);
        if (!why.empty()) refusal = cannotDraw + why;
    }
    if (!refusal.empty()) {
        if (ownsOutput_) std::fclose(output_);
        throw Fault(refusal);
    }
    curses_ = newterm(nullptr, output_, stdin);
    if (curses_ == nullptr) {
        if (ownsOutput_) std::fclose(output_);
        throw Fault("cannot set up the terminal");
    }
    // cbreak, not raw: Ctrl-C, Ctrl-Z and Ctrl-\ stay signals.
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(escapeDelayMs);
    // No look at the keyboard before every frame: keys wait in the poll.
    typeahead(-1);
    // NO_COLOR set to anything but nothing: the terminal's own colours.
    const char* noColour = std::getenv("NO_COLOR");
    colour_ = noColour == nullptr || *noColour == '\0';
    if (colour_ && has_colors()) start_color();
    // Pair 0 is the dialogue's bright white on black, painted explicitly,
    // so echoing a typed letter needs no colour change.
    if (colour_ && has_colors() && COLORS >= 16) assume_default_colors(COLOR_WHITE + 8, COLOR_BLACK);

    alternateScreen_ = !capability("smcup").empty();
    const std::string reset = capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup");
    armEmergencyRestore(fileno(output_), STDIN_FILENO, shellMode_, reset);
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore(std::string_view lastScreen) {
    if (curses_ == nullptr) return;
    disarmEmergencyRestore();
    const TtouBlocked toShellMode;
    endwin();
    delscreen(curses_);
    curses_ = nullptr;
    if (alternateScreen_) std::fwrite(lastScreen.data(), 1, lastScreen.size(), output_);
    std::fflush(output_);
    tcsetattr(STDIN_FILENO, TCSANOW, &shellMode_);
    if (ownsOutput_) std::fclose(output_);
    output_ = nullptr;
}

std::string TerminalSession::lastScreenText(const Screen& screen) const {
    TranscriptColours colours;
    // The terminal's description goes with curses.
    if (curses_ == nullptr || !colour_ || !has_colors()) return screenTranscript(screen, unicode_, colours);
    const std::string setForeground = capability("setaf");
    const std::string setBackground = capability("setab");
    const std::string plain = capability("sgr0") + capability("op");
    if (COLORS >= 8 && !setForeground.empty() && !setBackground.empty() && !plain.empty()) {
        const int count = COLORS;
        const std::string bold = capability("bold");
        colours.reset = plain;
        colours.set = [=](std::uint8_t fg, std::uint8_t bg) {
            const TerminalColours mapped = terminalColours(fg, bg, count);
            std::string bytes = plain;
            if (mapped.bold) bytes += bold;
            bytes += tiparm(setForeground.c_str(), mapped.fg);
            bytes += tiparm(setBackground.c_str(), mapped.bg);
            return bytes;
        };
    }
    return screenTranscript(screen, unicode_, colours);
}

int TerminalSession::inputFd() const { return STDIN_FILENO; }

void TerminalSession::suspend() {
    {
        const TtouBlocked toShellMode;
        endwin();
        std::fflush(output_);
    }
    relay_.stopSelf();
}

void TerminalSession::takeSize() {
    winsize size{};
    if (ioctl(fileno(output_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
}

}  // namespace zeltran
