#include "journal/card_journal.hpp"

#include <algorithm>
#include <charconv>

#include "journal/journal_format.hpp"

namespace zeltran {
namespace {

constexpr std::string_view finishedAnswer = "y";

std::optional<FaultCode> faultCodeOf(std::string_view text) {
    FaultCode code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return code;
}

}  // namespace

std::string replayEndText(const ReplayEnd& end) {
    std::string text = "line " + std::to_string(end.line);
    const std::string question = "the question \"" + end.expected + "\"";
    switch (end.kind) {
        case ReplayEnd::Kind::done: return text + ": the journal ends before " + question;
        case ReplayEnd::Kind::mismatch:
            if (end.refused) {
                return "line " + std::to_string(end.refused->line) + ": the answer \"" + end.refused->answer +
                       "\" to " + question + " was refused" +
                       (end.refused->why.empty() ? "" : " (" + end.refused->why + ")") + ", and " + text +
                       " answers \"" + end.found + "\" instead";
            }
            return text + ": expected an answer to " + question + ", found \"" + end.found + "\"";
        case ReplayEnd::Kind::badLine:
            return text + " " + std::string(journalFaultText(end.fault)) + "; expected an answer to " + question;
        case ReplayEnd::Kind::held: return text + ": not replayed; " + question + " is asked again";
    }
    return text;
}

CardJournal::CardJournal(JournalStore* store, std::optional<JournalRead> recorded, std::size_t replayLimit)
    : store_(store),
      owned_(recorded ? std::move(*recorded) : JournalRead{}),
      recorded_(&*owned_),
      limit_(replayLimit),
      replaying_(recorded.has_value()) {}

CardJournal::CardJournal(JournalStore* store, const JournalRead* recorded, std::size_t replayLimit)
    : store_(store), recorded_(recorded), limit_(replayLimit), replaying_(true) {}

void CardJournal::endReplay(const ReplayEnd& end) {
    replaying_ = false;
    if (ended_) ended_(end);
}

std::optional<std::string> CardJournal::replayed(std::string_view key) {
    std::optional<std::string> answer = replaying_ ? replayedAnswer(key) : std::nullopt;
    if (!answer && asked_) asked_(key);
    return answer;
}

std::optional<std::string> CardJournal::replayedAnswer(std::string_view key) {
    // The answer, as nearly every question takes it.
    if (next_ < entries().size() && next_ < limit_) {
        const JournalEntry entry = entries()[next_];
        if (entry.key == key) {
            lastAnswer_ = next_++;
            refusedWhy_.clear();
            return std::string(entry.answer);
        }
    }
    ReplayEnd end;
    end.expected = std::string(key);
    if (next_ >= entries().size()) {
        if (recorded_->stop) {
            end.kind = ReplayEnd::Kind::badLine;
            end.line = recorded_->stop->line;
            end.fault = recorded_->stop->fault;
            end.cut = recorded_->stop->start;
        } else {
            end.line = recorded_->endLine;
        }
        endReplay(end);
        return std::nullopt;
    }
    const JournalEntry entry = entries()[next_];
    end.line = entry.line;
    end.cut = entry.start;
    if (next_ >= limit_) {
        end.kind = ReplayEnd::Kind::held;
        endReplay(end);
        return std::nullopt;
    }
    end.kind = ReplayEnd::Kind::mismatch;
    end.found = std::string(entry.key);
    // The question is asked again right after its answer: that answer
    // was refused, and the journal did not answer it again.
    if (lastAnswer_ && entries()[*lastAnswer_].key == key) {
        const JournalEntry refused = entries()[*lastAnswer_];
        end.refused = ReplayEnd::Refused{refused.line, std::string(refused.answer), refusedWhy_};
    }
    endReplay(end);
    return std::nullopt;
}

void CardJournal::refused(std::string_view key, std::string_view why) {
    if (replaying_ && lastAnswer_ && entries()[*lastAnswer_].key == key) refusedWhy_ = std::string(why);
}

std::optional<std::string> CardJournal::unasked(std::string_view key) {
    if (replaying_) {
        if (!nextLineIs(key)) return std::nullopt;
        lastAnswer_.reset();
        return std::string(entries()[next_++].answer);
    }
    std::optional<std::string> given = given_ ? given_(key) : std::nullopt;
    if (given) record(key, *given);
    return given;
}

void CardJournal::writeLine(std::string_view key, std::string_view line) {
    if (!store_) return;
    if (header_) {
        // One append, so that a journal holds its header with its first line or neither.
        std::string first = header_();
        header_ = nullptr;
        linesWritten_ += static_cast<int>(std::count(first.begin(), first.end(), '\n'));
        first += line;
        store_->append(first);
    } else {
        store_->append(line);
    }
    ++linesWritten_;
    if (observer_ && !key.empty()) observer_->lineWritten(linesWritten_, key);
}

void CardJournal::recordNote(std::string_view text) {
    std::string line = "# ";
    for (const char c : text) line += isTypable(c) ? c : '?';
    writeLine({}, line + "\n");
}

void CardJournal::record(std::string_view key, std::string_view answer) { writeLine(key, journalLine(key, answer)); }

std::optional<FaultCode> CardJournal::replayedFault(std::string_view key) {
    if (!replaying_ || next_ >= entries().size() || next_ >= limit_) return std::nullopt;
    const JournalEntry entry = entries()[next_];
    if (entry.key != key) return std::nullopt;
    // A fault line that does not hold a code is reported at the next question.
    const std::optional<FaultCode> code = faultCodeOf(entry.answer);
    if (code) {
        ++next_;
        lastAnswer_.reset();
    }
    return code;
}

void CardJournal::recordFault(std::string_view key, FaultCode code) { record(key, std::to_string(code)); }

bool CardJournal::nextLineIs(std::string_view key) const {
    return replaying_ && next_ < entries().size() && next_ < limit_ && entries()[next_].key == key;
}

bool CardJournal::replayedFinished(std::string_view key) {
    // Any other answer on the line is reported at the next question.
    if (!nextLineIs(key) || entries()[next_].answer != finishedAnswer) return false;
    ++next_;
    return true;
}

void CardJournal::recordFinished(std::string_view key) { record(key, finishedAnswer); }

bool CardJournal::endsHere() const {
    return replaying_ && next_ >= entries().size() && next_ < limit_ && !recorded_->stop;
}

void CardJournal::endReplayAt(std::string_view key) {
    if (!replaying_) return;
    ReplayEnd end;
    end.expected = std::string(key);
    end.line = recorded_->endLine;
    endReplay(end);
}

}  // namespace zeltran
