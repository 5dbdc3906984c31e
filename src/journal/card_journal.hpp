#pragma once
// The journal of a run: every answer is appended to the store before it is
// used, and a journal read back is replayed first, answer by answer, to the
// questions the dialogue asks.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/answer_journal.hpp"
#include "console/devices.hpp"
#include "console/journal_keys.hpp"
#include "journal/journal_reader.hpp"

namespace zeltran {

// Keys of the lines that record what a device did to the dialogue: a hard
// copy or a save that failed with a fault code. A line only when it failed.
constexpr std::string_view printerFaultKey = keyName(JournalKey::printerFault);
constexpr std::string_view fileFaultKey = keyName(JournalKey::fileFault);
// And one that finished, after the deed: "printed: y", "saved: y". A run
// stopped before this line cannot tell whether its deed was done.
constexpr std::string_view printedKey = keyName(JournalKey::printed);
constexpr std::string_view savedKey = keyName(JournalKey::saved);

// Why a replay ended: the answers ran out, or the line that comes next
// cannot be replayed at the question asked.
struct ReplayEnd {
    enum class Kind {
        done,      // every line replayed
        mismatch,  // a line with the key of another question
        badLine,   // a line that does not read
        held,      // the replay was told to stop before this line
    };
    Kind kind = Kind::done;
    // The line not replayed; for `done` the line after the last.
    int line = 0;
    // The key of the question asked when the replay ended.
    std::string expected;
    // The key found on the line (mismatch).
    std::string found;
    JournalFault fault = JournalFault::noKey;  // badLine
    // Where the lines not replayed start, so that new answers can take
    // their place; nothing when the journal was replayed to its end.
    std::optional<std::size_t> cut;
    // A mismatch after an answer to the question asked that was refused:
    // the line of that answer, the answer and why (empty when the
    // dialogue's own check refused it).
    struct Refused {
        int line = 0;
        std::string answer;
        std::string why;
    };
    std::optional<Refused> refused;
};

// "line 12: ..." with the question that was expected there.
std::string replayEndText(const ReplayEnd& end);

class CardJournal : public AnswerJournal {
public:
    // Appends to `store` when there is one (a new journal gets the header
    // from the caller). Replays `recorded` first, when given, at most
    // `replayLimit` lines of it; even an empty one until the first question.
    explicit CardJournal(JournalStore* store, std::optional<JournalRead> recorded = std::nullopt,
                         std::size_t replayLimit = SIZE_MAX);
    // Replays a read it does not own, which outlives it: a replay costs no
    // copy of its journal.
    CardJournal(JournalStore* store, const JournalRead* recorded, std::size_t replayLimit);
    CardJournal(const CardJournal&) = delete;
    CardJournal& operator=(const CardJournal&) = delete;

    // Called once, when the first question comes that the journal does not
    // answer; from then on the user types. It may throw to end the run.
    void onReplayEnd(std::function<void(const ReplayEnd&)> ended) { ended_ = std::move(ended); }
    // Told of each question the user is to answer, before the answer is
    // read: a run whose keys come from a script types the answer there.
    void onLiveQuestion(std::function<void(std::string_view key)> asked) { asked_ = std::move(asked); }

    // For a new journal: its header, asked for when the first line is
    // written (the settings are read by then) and written before it.
    void setHeader(std::function<std::string()> header) { header_ = std::move(header); }
    // Tells `observer` of each keyed line written from now on, numbered on
    // from the `linesBefore` lines the store holds already.
    void observe(JournalObserver& observer, int linesBefore) {
        observer_ = &observer;
        linesWritten_ = linesBefore;
    }

    bool replaying() const { return replaying_; }
    // Journal lines taken so far, answers and faults.
    std::size_t replayedCount() const { return next_; }
    // The journal line of the last line taken; 0 before the first.
    int lastLineTaken() const { return next_ > 0 ? entries()[next_ - 1].line : 0; }

    std::optional<std::string> replayed(std::string_view key) override;
    void record(std::string_view key, std::string_view answer) override;
    void refused(std::string_view key, std::string_view why) override;
    std::optional<std::string> unasked(std::string_view key) override;
    // A note line ("# text"), kept before the answer that comes next; the
    // text on one line of characters that can be typed.
    void recordNote(std::string_view text);
    // What the run is given for a line no question asks, once the replay is over.
    void onUnasked(std::function<std::optional<std::string>(std::string_view key)> given) { given_ = std::move(given); }

    // In a replay, the fault recorded for the device when the next line is
    // one; nothing means it worked.
    std::optional<FaultCode> replayedFault(std::string_view key);
    void recordFault(std::string_view key, FaultCode code);

    // In a replay, takes the next line when it tells that the deed under
    // way finished; false when it is not there (older journals have none).
    bool replayedFinished(std::string_view key);
    void recordFinished(std::string_view key);
    // In a replay, whether the next line has this key.
    bool nextLineIs(std::string_view key) const;
    // In a replay, whether every line has been taken and the journal simply
    // ends there: where the run that wrote it was stopped.
    bool endsHere() const;
    // Ends the replay at a deed the journal ends in, as at a question with
    // the deed's key; the user goes on from there.
    void endReplayAt(std::string_view key);

private:
    // One line to the store, the header first when it is still to come; a
    // note has no key.
    void writeLine(std::string_view key, std::string_view line);
    void endReplay(const ReplayEnd& end);
    // The next line's answer when it answers this question; else the replay ends.
    std::optional<std::string> replayedAnswer(std::string_view key);

    const JournalEntries& entries() const { return recorded_->entries; }

    JournalStore* store_;
    std::optional<JournalRead> owned_;
    const JournalRead* recorded_;
    std::size_t limit_;
    std::size_t next_ = 0;
    // The answer taken last, when the line taken last was one, and why it
    // was refused when the console said so.
    std::optional<std::size_t> lastAnswer_;
    std::string refusedWhy_;
    bool replaying_;
    std::function<void(const ReplayEnd&)> ended_;
    std::function<void(std::string_view key)> asked_;
    std::function<std::optional<std::string>(std::string_view key)> given_;
    std::function<std::string()> header_;
    JournalObserver* observer_ = nullptr;
    int linesWritten_ = 0;
};

}  // namespace zeltran
