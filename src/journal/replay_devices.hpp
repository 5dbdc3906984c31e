#pragma once
// The devices of a run with a journal. While the journal is replayed: a
// clock that jumps to every deadline, nothing drawn, a key only to end a
// wait for any key, and no hard copy or save repeated (a fault recorded
// for one is given back); the settings file is read as in any run. Then
// the live devices, when there are any, with the faults of the printer and
// the results files recorded, and each hard copy and save that finished.
// A journal that ends inside a hard copy or a save (its run was stopped
// there) goes live there when there are live devices: the save is made
// unless the file ends with it, and the hard copy is offered again.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/devices.hpp"
#include "journal/card_journal.hpp"

namespace zeltran {

class ReplayDevices {
public:
    // The settings file is read as the live one; without live devices the
    // run ends with the replay.
    ReplayDevices(CardJournal& journal, SettingsFile& settingsFile, std::optional<Devices> live);
    ReplayDevices(const ReplayDevices&) = delete;
    ReplayDevices& operator=(const ReplayDevices&) = delete;

    Devices devices() { return Devices{{display_, keys_, clock_}, printer_, files_, settingsFile_}; }
    // The live devices take over; called when the replay ends.
    void goLive() { live_ = liveDevices_.has_value(); }
    bool live() const { return live_; }

private:
    class ReplayDisplay : public Display {
    public:
        explicit ReplayDisplay(ReplayDevices& run) : run_(run) {}
        void show(const Screen& screen) override;
        // Nobody sees a replay without live devices, nor one whose live
        // display shows nothing.
        bool showsCells() const override { return run_.liveDevices_ && run_.liveDevices_->display.showsCells(); }
        // The screen the dialogue last showed, to catch up with on going live.
        const Screen* last = nullptr;

    private:
        ReplayDevices& run_;
    };
    class ReplayClock : public Clock {
    public:
        explicit ReplayClock(ReplayDevices& run) : run_(run) {}
        std::int64_t nowMs() override;
        std::int64_t virtualMs = 0;

    private:
        ReplayDevices& run_;
    };
    class ReplayKeys : public KeySource {
    public:
        explicit ReplayKeys(ReplayDevices& run) : run_(run) {}
        void waitKeys(std::optional<std::int64_t> deadlineMs, std::deque<int>& keys) override;

    private:
        ReplayDevices& run_;
    };
    class ReplayPrinter : public Printer {
    public:
        explicit ReplayPrinter(ReplayDevices& run) : run_(run) {}
        void begin() override;
        void writeLine(std::string_view text) override;
        void end() override;
        bool mayHaveBeenPrinted() override;

    private:
        ReplayDevices& run_;
    };
    class ReplayFiles : public ResultsFiles {
    public:
        explicit ReplayFiles(ReplayDevices& run) : run_(run) {}
        void append(const std::string& name, std::string_view bytes) override;
        bool appendUnlessAtEnd(const std::string& name, std::string_view bytes) override;

    private:
        ReplayDevices& run_;
    };

    // Runs a step of a live device; a fault is recorded before the
    // dialogue sees it.
    template <typename Step>
    void recorded(std::string_view key, Step step);
    // A run of the terminal whose journal ends here, inside a deed.
    bool stoppedHere() const { return liveDevices_ && journal_.endsHere(); }
    bool liveSave(const std::string& name, std::string_view bytes, bool unlessAtEnd);

    CardJournal& journal_;
    SettingsFile& settingsFile_;
    std::optional<Devices> liveDevices_;
    bool live_ = false;
    ReplayDisplay display_{*this};
    ReplayClock clock_{*this};
    ReplayKeys keys_{*this};
    ReplayPrinter printer_{*this};
    ReplayFiles files_{*this};
};

}  // namespace zeltran
