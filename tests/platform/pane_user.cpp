#include "pane_user.hpp"

#include <sstream>
#include <stdexcept>
#include <thread>

namespace zeltran::test {
namespace {

constexpr std::chrono::milliseconds pollInterval{5};

// The first `columns` characters of a UTF-8 line, padded with blanks.
std::string leadingColumns(const std::string& line, int columns) {
    std::size_t end = 0;
    int seen = 0;
    while (end < line.size() && seen < columns) {
        ++end;
        while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
        ++seen;
    }
    return line.substr(0, end) + std::string(static_cast<std::size_t>(columns - seen), ' ');
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string paneRow(const std::string& screen, int r) {
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i < r; ++i)
        if (!std::getline(lines, line)) return {};
    return line;
}

template <typename Done>
void PaneUser::waitUntil(const std::string& what, Done done) {
    if (!pollUntil(done, patience, pollInterval))
        throw std::runtime_error("gave up waiting for " + what + "\n" + tmux_.screen());
}

std::string PaneUser::beforeCursor() {
    for (;;) {
        // Only a pane that stood still under the capture.
        if (const std::optional<Tmux::View> view = tmux_.steadyView())
            return leadingColumns(paneRow(view->screen, view->cursorY + 1), view->cursorX);
    }
}

void PaneUser::waitForScreen(const std::string& text) {
    // Captures drop the blanks at the ends of rows.
    const std::string shown = text.substr(0, text.find_last_not_of(' ') + 1);
    waitUntil("\"" + text + "\"", [&] { return tmux_.screen().find(shown) != std::string::npos; });
}

void PaneUser::waitUntilGone(const std::string& text) {
    waitUntil("\"" + text + "\" to go", [&] { return tmux_.screen().find(text) == std::string::npos; });
}

void PaneUser::answer(const std::string& prompt, const std::string& text) {
    std::string typed;
    if (pause_) {
        if (text.empty()) throw std::logic_error("an empty answer cannot end a pause");
        if (pause_->shows) {
            waitForScreen(pause_->text);
        } else {
            waitUntilGone(pause_->text);
        }
        typed = text.substr(0, 1);
        tmux_.type(typed);
        pause_.reset();
    }
    waitForQuestion(prompt + typed);
    tmux_.answer(text.substr(typed.size()));
}

void PaneUser::waitForQuestion(const std::string& prompt) {
    waitUntil("the question \"" + prompt + "\"", [&] { return endsWith(beforeCursor(), prompt); });
}

void PaneUser::answerAfter(const std::string& first, const std::string& prompt, const std::string& text) {
    waitForScreen(first);
    answer(prompt, text);
}

void PaneUser::pauseShows(const std::string& text) { pause_ = Pause{text, true}; }

void PaneUser::pauseWipes(const std::string& text) { pause_ = Pause{text, false}; }

void PaneUser::cutPause(const std::string& shown) {
    waitForScreen(shown);
    tmux_.press("BSpace");
}

void PaneUser::cutPauseOnceGone(const std::string& gone) {
    waitUntilGone(gone);
    tmux_.press("BSpace");
}

void PaneUser::cutPauseWithCursorOnRow(int row) {
    const std::string wanted = std::to_string(row - 1);
    waitUntil("the cursor on row " + std::to_string(row), [&] { return tmux_.format("#{cursor_y}") == wanted; });
    tmux_.press("BSpace");
}

}  // namespace zeltran::test
