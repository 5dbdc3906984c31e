#pragma once
// A person at the keyboard of a tmux pane: waits until a question stands
// before the cursor and then types the answer, and presses keys during the
// program's timed pauses to cut them short, as a hurried user does.
#include <chrono>
#include <optional>
#include <string>

#include "tmux_driver.hpp"

namespace zeltran::test {

class PaneUser {
public:
    static constexpr std::chrono::milliseconds patience{10000};

    explicit PaneUser(Tmux& tmux) : tmux_(tmux) {}

    // Waits until `prompt` stands just before the cursor, then types the
    // answer and Enter.
    void answer(const std::string& prompt, const std::string& text);
    // The same once `first` is on the screen: for a prompt that an earlier
    // question on the same screen also ends with.
    void answerAfter(const std::string& first, const std::string& prompt, const std::string& text);
    // Until `prompt` stands just before the cursor.
    void waitForQuestion(const std::string& prompt);

    // The next answer comes after a timed pause. A key pressed during a
    // pause ends it and stays queued, so its first key is typed as soon as
    // the pause shows `text`, or as soon as the pause has wiped `text` off
    // the screen.
    void pauseShows(const std::string& text);
    void pauseWipes(const std::string& text);

    // Ends a pause that no answer follows at once with Backspace, which is
    // a no-op at the start of an answer.
    void cutPause(const std::string& shown);
    void cutPauseOnceGone(const std::string& gone);
    // For a pause that shows nothing new but the cursor on a row (from 1).
    void cutPauseWithCursorOnRow(int row);

    // What stands on the cursor's row before the cursor.
    std::string beforeCursor();
    void waitForScreen(const std::string& text);

private:
    template <typename Done>
    void waitUntil(const std::string& what, Done done);
    void waitUntilGone(const std::string& text);

    struct Pause {
        std::string text;
        bool shows;
    };

    Tmux& tmux_;
    std::optional<Pause> pause_;
};

// Row r (from 1) of a captured pane; empty past the last line.
std::string paneRow(const std::string& screen, int r);

}  // namespace zeltran::test
