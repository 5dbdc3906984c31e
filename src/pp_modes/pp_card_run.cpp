#include "pp_modes/pp_card_run.hpp"

#include <cstdint>
#include <deque>
#include <string_view>

#include "console/keys.hpp"
#include "journal/journal_format.hpp"
#include "numbers/fault.hpp"
#include "replay/journaled_run.hpp"
#include "replay/recorded_settings.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran {
namespace {

class NoDisplay : public Display {
public:
    void show(const Screen&) override {}
    bool showsCells() const override { return false; }
};

// Thrown at the wait for the keys of a question that has no answer.
struct TypingStopped : Fault {
    TypingStopped() : Fault("a question had no answer") {}
};

// The typist's keys: an answer and Enter when its question comes, a key
// for every wait for any key (the title screen, a display kept until a
// key), and nothing more once a question had no answer.
class TypistKeys : public KeySource {
public:
    explicit TypistKeys(scripted::VirtualClock& clock) : clock_(clock) {}

    void type(std::string_view answer) {
        for (const char c : answer) pending_.push_back(static_cast<unsigned char>(c));
        pending_.push_back(keyEnter);
    }
    void stop() { stopped_ = true; }

    void waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) override {
        if (!pending_.empty()) {
            keys.insert(keys.end(), pending_.begin(), pending_.end());
            pending_.clear();
            return;
        }
        if (deadlineMs) {
            clock_.advanceTo(*deadlineMs);
            return;
        }
        if (stopped_) throw TypingStopped{};
        clock_.advanceBy(10);
        keys.push_back(' ');
    }

private:
    scripted::VirtualClock& clock_;
    std::deque<int> pending_;
    bool stopped_ = false;
};

std::string at(const pastperf::CardAnswerSource& source) {
    const std::string where = source.where();
    return where.empty() ? std::string() : " (" + where + ")";
}

}  // namespace

Outcome<std::string> typeCard(const pastperf::CardAnswers& card, SettingsFile& settingsFile,
                              const std::function<bool()>& settingsMissing, const std::string& folder) {
    if (card.unusable) return failed(*card.unusable);
    scripted::VirtualClock clock;
    TypistKeys keys(clock);
    NoDisplay display;
    scripted::FakePrinter printer;
    scripted::FakeResultsFiles files;
    RecordingSettingsFile settings(settingsFile, settingsMissing);
    scripted::JournalText store;
    JournaledRun run(Devices{{display, keys, clock}, printer, files, settings}, &store);
    // Version 3: each horse's morning line after its name.
    run.setJournalHeader([&] { return journalHeader({folder, settings.recorded()}, 3); });
    pastperf::CardAnswerSource source(card);
    std::string unanswered;
    run.onLiveQuestion([&](std::string_view key) {
        const std::optional<JournalKey> id = journalKeyNamed(key);
        if (const std::optional<std::string> answer = id ? source.answer(*id) : std::nullopt) {
            // What decided it, for --explain: a note before the answer.
            if (const std::optional<std::string> reason = source.reason(*id))
                run.recordNote(std::string(fileReasonNote) + *reason);
            keys.type(*answer);
        } else if (unanswered.empty()) {
            unanswered = "the dialogue asked \"" + std::string(key) + "\" and took no answer to it" + at(source);
            keys.stop();
        }
    });
    run.onUnasked([&](std::string_view key) {
        const std::optional<JournalKey> id = journalKeyNamed(key);
        return id ? source.unasked(*id) : std::nullopt;
    });
    try {
        if (run.run() != RunEnd::farewell) return failed("the run ended in a failure of its arithmetic" + at(source));
        if (!source.finished()) return failed("the run ended before the card's last race" + at(source));
        return std::move(store.text);
    } catch (const TypingStopped&) {
        return failed(unanswered);
    }
}

}  // namespace zeltran
