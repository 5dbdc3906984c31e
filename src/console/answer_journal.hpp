#pragma once
// The journal beside the dialogue: the console hands it every finished
// answer with the key of its question, and a replay takes answers from it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zeltran {

// The longest answer line the console takes; a journal's answer that is
// longer was never typed.
inline constexpr std::size_t maxAnswerLength = 255;

class AnswerJournal {
public:
    virtual ~AnswerJournal() = default;
    // The recorded answer to the question with this key, or nothing when
    // the user types it.
    virtual std::optional<std::string> replayed(std::string_view key) = 0;
    // A line the user ended with Enter, good or refused, before it is used.
    virtual void record(std::string_view key, std::string_view answer) = 0;
    // The answer just given to the question was refused, and why ("it is
    // not a number"); the question is asked again.
    virtual void refused(std::string_view /*key*/, std::string_view /*why*/) {}
    // A line no question asks, kept after the answer before it: the
    // replayed one when the journal's next line has this key, else one the
    // run is given (from a past-performance file), recorded; nothing from
    // the keyboard.
    virtual std::optional<std::string> unasked(std::string_view /*key*/) { return std::nullopt; }
};

// Told of each line a journal writes that has a key (an answer, a fault,
// a deed finished), with its number in the store and the key; notes and
// header lines are numbered but not told, as they answer nothing.
class JournalObserver {
public:
    virtual ~JournalObserver() = default;
    virtual void lineWritten(int line, std::string_view key) = 0;
};

// Where a journal's lines are kept. An append that fails ends the journal:
// the run goes on without it.
class JournalStore {
public:
    virtual ~JournalStore() = default;
    virtual void append(std::string_view lines) = 0;
    // An append has failed; later ones do nothing.
    virtual bool stopped() const { return false; }
};

}  // namespace zeltran
