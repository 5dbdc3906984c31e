#pragma once
// The console primitives every dialogue is written with: screen and cursor,
// colours, the viewport, printing, formatted numbers, pauses and questions.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/devices.hpp"
#include "console/journal_keys.hpp"
#include "console/screen.hpp"

namespace zeltran {

class AnswerJournal;

// The short, stable name of a question in the card journal: "track",
// "second-call-total". Lower-case letters, digits and '-'.
struct AnswerKey {
    // The program's questions name their entry of the journal's keys.
    constexpr AnswerKey(JournalKey id) : name(keyName(id)) {}
    constexpr explicit AnswerKey(std::string_view key) : name(key) {}
    std::string_view name;
};

// What a question of the results dialogue takes beside its answer (the
// handicapping dialogue's questions take none of it): Esc leaves it.
struct Leavable {
    // The answer Enter alone gives, shown in brackets after the prompt.
    std::optional<std::string> kept;
    // Enter alone leaves the question too, when nothing is kept.
    bool enterLeaves = false;
};

class Console {
public:
    explicit Console(DialogueDevices devices);

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // Screen and cursor.
    void clearScreen();
    void clearViewport();
    void setViewport(int top, int bottom);
    void resetViewport();
    void setColor(int foreground, int background);
    void locate(std::optional<int> row, std::optional<int> col = std::nullopt);
    void tabTo(int col);
    void printText(std::string_view text);
    void printLine(std::string_view text = {});
    void printInteger(std::int16_t value);
    void printUsing(std::string_view format, double value);
    void printUsing(std::string_view format, std::string_view text);

    // Keyboard and pauses. A key that ends a pause stays queued.
    void pauseSeconds(int seconds);
    void flushKeys();
    void waitForKey();
    // Shows a refusal or error message for a timed pause. Keys typed before
    // it appeared are dropped: nobody had seen it yet.
    void refusalPause(int seconds);
    // The result display pause: negative shows nothing (callers skip the
    // display), 0 waits for a key and then empties the queue.
    void displayPause(std::int16_t displayPause);

    // Questions: the prompt, "? " unless told otherwise, then one answer,
    // asked again until it is good. Every line ended with Enter goes to the
    // journal, under the question's key, before it is used.
    std::string askText(AnswerKey key, std::string_view prompt, bool addQuestionMark = true);
    std::int16_t askInteger(AnswerKey key, std::string_view prompt);
    // `typed`, when given, gets the answer as it was typed: "22.20" keeps
    // the digit that its value drops.
    float askReal(AnswerKey key, std::string_view prompt, std::string* typed = nullptr);
    // As askText and askInteger, but nothing when the question is left.
    std::optional<std::string> askTextOrLeave(AnswerKey key, std::string_view prompt, const Leavable& ways = {});
    std::optional<std::int16_t> askIntegerOrLeave(AnswerKey key, std::string_view prompt, const Leavable& ways = {});
    // Wipes the question row, waits a second and asks there at column 12.
    std::string askOnPromptRow(int promptRow, AnswerKey key, std::string_view prompt, bool addQuestionMark = true);

    // A line of the journal that no question asks (AnswerJournal::unasked);
    // nothing without a journal. Nothing is shown.
    std::optional<std::string> unasked(AnswerKey key);

    // The journal that keeps the answers, and may replay them; none unless set.
    void setJournal(AnswerJournal* journal) { journal_ = journal; }

    // Shows the screen as it is now; done before every wait.
    void refresh();

private:
    // False when the question was left; only a Leavable one can be.
    template <typename Accept>
    bool ask(AnswerKey key, std::string_view prompt, bool addQuestionMark, const Leavable* ways, Accept accept);
    std::optional<std::string> answerLine(AnswerKey key, const Leavable* ways);
    std::optional<std::string> readLine(bool leavable);
    int nextKey();
    void eraseBack();

    DialogueDevices devices_;
    AnswerJournal* journal_ = nullptr;
    Screen screen_;
    std::deque<int> keys_;
};

// The console of a card's dialogue, which also prints its hard copies,
// saves its results files and reads its settings.
class CardConsole : public Console {
public:
    explicit CardConsole(Devices devices) : Console(devices), devices_(devices) {}

    Devices& devices() { return devices_; }

private:
    Devices devices_;
};

}  // namespace zeltran
