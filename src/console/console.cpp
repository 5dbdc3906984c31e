/*
 * Carries on the dialogue with the user: output is drawn into a Screen held in memory, and refresh
 * hands that screen to the display before the console blocks for keys. Key presses gather in one
 * queue that pauses, flushes and line reading share, so a key typed ahead can answer a later
 * question. A question runs in a loop: prompt, a line replayed from the journal or typed, a check
 * of its single item, and a conversion by the caller's accept function. A refused line is reported
 * to the journal and the question asked again.
 */
#include "console/console.hpp"

#include <algorithm>

#include "console/answer_journal.hpp"
#include "console/keys.hpp"
#include "numbers/answer.hpp"
#include "numbers/using_format.hpp"

namespace zeltran {

Console::Console(DialogueDevices devices)
    : devices_(devices), screen_(devices.display.showsCells() ? Screen::Cells::kept : Screen::Cells::discarded) {}

void Console::clearScreen() { screen_.clearScreen(); }
void Console::clearViewport() { screen_.clearViewport(); }
void Console::setViewport(int top, int bottom) { screen_.setViewport(top, bottom); }
void Console::resetViewport() { screen_.resetViewport(); }

void Console::setColor(int foreground, int background) {
    screen_.setColor(static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background));
}

void Console::locate(std::optional<int> row, std::optional<int> col) {
    // The cursor's column can lie past the last one, so it is brought back onto the row before it
    // serves as the default.
    const int c = screen_.cursorCol() > Screen::cols ? Screen::cols : screen_.cursorCol();
    screen_.locate(row.value_or(screen_.cursorRow()), col.value_or(c));
}

void Console::tabTo(int col) {
    static constexpr std::string_view blanks(
        "                                                                                ");
    static_assert(blanks.size() == Screen::cols);
    // Blanks only move the cursor right, so a target already passed is reached on the next row.
    // From column 5, tabTo(20) writes 15 blanks; from column 20 it writes none.
    if (screen_.cursorCol() > col) screen_.newLine();
    while (screen_.cursorCol() < col)
        screen_.put(blanks.substr(0, static_cast<std::size_t>(std::min(col - screen_.cursorCol(), Screen::cols))));
}

void Console::printText(std::string_view text) { screen_.put(text); }

void Console::printLine(std::string_view text) {
    printText(text);
    screen_.newLine();
}

void Console::printInteger(std::int16_t value) { printText(integerText(value)); }

void Console::printUsing(std::string_view format, double value) { printText(formatUsing(format, value)); }

void Console::printUsing(std::string_view format, std::string_view text) { printText(formatUsing(format, text)); }

void Console::refresh() { devices_.display.show(screen_); }

void Console::pauseSeconds(int seconds) {
    if (seconds < 0) return;
    refresh();
    // Keys typed before the pause began do not end it.
    devices_.keys.waitKeys(devices_.clock.nowMs(), keys_);
    // The pause ends when the queue grows beyond this count. The new key is not taken out, so the
    // next reader gets it.
    const std::size_t waiting = keys_.size();
    std::optional<std::int64_t> deadline;
    // Zero seconds sets no deadline and waits for a key without limit. With the clock at 5000, 2
    // seconds give a deadline of 7000.
    if (seconds > 0) deadline = devices_.clock.nowMs() + static_cast<std::int64_t>(seconds) * 1000;
    while (keys_.size() == waiting) {
        if (deadline && devices_.clock.nowMs() >= *deadline) return;
        devices_.keys.waitKeys(deadline, keys_);
    }
}

void Console::refusalPause(int seconds) {
    refresh();
    // Dropped after the refresh, so that whatever is still queued when the pause ends was pressed
    // with the message on the screen.
    flushKeys();
    pauseSeconds(seconds);
}

void Console::flushKeys() {
    // A deadline of now fetches the keys already typed but not yet collected; clearing the queue
    // alone would let them turn up later.
    devices_.keys.waitKeys(devices_.clock.nowMs(), keys_);
    keys_.clear();
}

void Console::waitForKey() {
    refresh();
    (void)nextKey();
}

void Console::displayPause(std::int16_t displayPause) {
    if (displayPause < 0) return;
    pauseSeconds(displayPause);
    // pauseSeconds leaves the key that ended the wait in the queue, where it would begin the next
    // answer. A timed pause cut short keeps its key.
    if (displayPause == 0) flushKeys();
}

// Takes the oldest key, waiting without limit when there is none. It does not refresh, so callers
// show the screen first.
int Console::nextKey() {
    while (keys_.empty()) devices_.keys.waitKeys(std::nullopt, keys_);
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

void Console::eraseBack() {
    int row = screen_.cursorRow();
    int col = screen_.cursorCol() - 1;
    if (col < 1) {
        // At the top left of the viewport there is no row to step back to, so the screen stays as
        // it is although the caller has shortened its line.
        if (row <= screen_.viewTop()) return;
        --row;
        col = Screen::cols;
    }
    screen_.locate(row, col);
    screen_.put(' ');
    // Writing the blank moved the cursor on, so it is set back to where the next character
    // belongs.
    screen_.locate(row, col);
}

std::optional<std::string> Console::readLine(bool leavable) {
    std::string line;
    refresh();
    for (;;) {
        // Redrawn only when about to wait: keys typed ahead are worked through without a redraw
        // for each.
        if (keys_.empty()) refresh();
        const int key = nextKey();
        if (key == keyEnter || key == '\r') {
            screen_.newLine();
            return line;
        }
        if (key == keyEscape && leavable) {
            screen_.newLine();
            return std::nullopt;
        }
        if (key == keyBackspace || key == keyDelete) {
            if (!line.empty()) {
                line.pop_back();
                eraseBack();
            }
        } else if (key == keyClearLine) {
            while (!line.empty()) {
                line.pop_back();
                eraseBack();
            }
        } else if (key >= 32 && key < 127 && line.size() < maxAnswerLength) {
            // A character is stored and shown together, or ignored altogether once the line is
            // full, so one eraseBack matches one character removed.
            line += static_cast<char>(key);
            screen_.put(static_cast<std::uint8_t>(key));
        }
    }
}

std::optional<std::string> Console::unasked(AnswerKey key) {
    return journal_ ? journal_->unasked(key.name) : std::nullopt;
}

// A replayed answer appears as if it had been typed. A kept answer that
// Enter alone gave goes to the journal as if it had been typed too.
std::optional<std::string> Console::answerLine(AnswerKey key, const Leavable* ways) {
    if (journal_) {
        // A replayed answer returns before record is reached, but ask still checks it like a typed
        // one.
        if (std::optional<std::string> replayed = journal_->replayed(key.name)) {
            printText(*replayed);
            screen_.newLine();
            return replayed;
        }
    }
    std::optional<std::string> line = readLine(ways != nullptr);
    // Esc leaves no line, so nothing is recorded; Enter alone is recorded, even where it leaves
    // the question.
    if (!line) return line;
    if (line->empty() && ways && ways->kept) *line = *ways->kept;
    if (journal_) journal_->record(key.name, *line);
    return line;
}

template <typename Accept>
bool Console::ask(AnswerKey key, std::string_view prompt, bool addQuestionMark, const Leavable* ways, Accept accept) {
    for (;;) {
        printText(prompt);
        if (ways && ways->kept) printText(" [" + *ways->kept + "]");
        if (addQuestionMark) printText("? ");
        const std::optional<std::string> line = answerLine(key, ways);
        // A kept answer has by now replaced a typed empty line, so Enter alone leaves only when
        // nothing, or an empty text, is kept.
        if (!line || (line->empty() && ways && ways->enterLeaves)) return false;
        const std::optional<std::string> item = answerItem(*line);
        // A line with more than one item never reaches accept, so the caller's variable is
        // untouched by it.
        const NumberStatus status = item ? accept(*item) : NumberStatus::bad;
        if (status == NumberStatus::ok) return true;
        if (journal_) {
            journal_->refused(key.name, !item                              ? "it holds more than one item"
                                        : status == NumberStatus::overflow ? "it is a number out of range"
                                                                           : "it is not a number");
        }
        screen_.newLine();
        if (status == NumberStatus::overflow) printLine("Overflow");
        printLine("Redo from start");
    }
}

namespace {

// What ask is told to accept: any item as text, or a 16-bit integer.
auto textInto(std::string& answer) {
    // The status is ok for any text, so a text question is refused only when the line holds more
    // than one item.
    return [&answer](const std::string& item) {
        answer = item;
        return NumberStatus::ok;
    };
}

auto integerInto(std::int16_t& answer) {
    return [&answer](const std::string& item) {
        const IntegerAnswer result = integerAnswer(item);
        // Stored even when the status is a refusal; callers use it only after ask returns true, or
        // where ask cannot be left.
        answer = result.value;
        return result.status;
    };
}

}  // namespace

std::string Console::askText(AnswerKey key, std::string_view prompt, bool addQuestionMark) {
    std::string answer;
    // Without ways neither Esc nor Enter can leave, so ask returns only with a good answer and its
    // result needs no test.
    ask(key, prompt, addQuestionMark, nullptr, textInto(answer));
    return answer;
}

std::optional<std::string> Console::askTextOrLeave(AnswerKey key, std::string_view prompt, const Leavable& ways) {
    std::string answer;
    if (!ask(key, prompt, true, &ways, textInto(answer))) return std::nullopt;
    return answer;
}

std::int16_t Console::askInteger(AnswerKey key, std::string_view prompt) {
    std::int16_t answer = 0;
    ask(key, prompt, true, nullptr, integerInto(answer));
    return answer;
}

std::optional<std::int16_t> Console::askIntegerOrLeave(AnswerKey key, std::string_view prompt, const Leavable& ways) {
    std::int16_t answer = 0;
    if (!ask(key, prompt, true, &ways, integerInto(answer))) return std::nullopt;
    return answer;
}

float Console::askReal(AnswerKey key, std::string_view prompt, std::string* typed) {
    float answer = 0;
    ask(key, prompt, true, nullptr, [&](const std::string& item) {
        const RealAnswer result = realAnswer(item);
        answer = result.value;
        // Overwritten at each attempt, so after a refusal it ends up holding the text of the
        // accepted answer.
        if (typed) *typed = item;
        return result.status;
    });
    return answer;
}

std::string Console::askOnPromptRow(int promptRow, AnswerKey key, std::string_view prompt, bool addQuestionMark) {
    locate(promptRow, 12);
    // From column 12, 67 blanks cover columns 12 to 78.
    printText(std::string(67, ' '));
    // The pause also refreshes, which is what makes the wiped row visible. A key pressed meanwhile
    // ends it early and goes into the answer.
    pauseSeconds(1);
    locate(promptRow, 12);
    return askText(key, prompt, addQuestionMark);
}

}  // namespace zeltran
