#pragma once
// ZELTRAN.CFG as a journal recorded it. A run reads its settings through
// this, and a replay of its journal does too, so the card's figures do
// not depend on the folder it is replayed in.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "console/devices.hpp"
#include "journal/journal_format.hpp"
#include "race/settings.hpp"

namespace zeltran {

class RecordedSettingsFile : public SettingsFile {
public:
    explicit RecordedSettingsFile(RecordedSettings settings) : settings_(std::move(settings)) {}
    // The bytes the run read: four records with the texts, nothing for a
    // file that could not be read, no bytes for one that was missing.
    std::optional<std::string> read(std::size_t limit) override;
    const RecordedSettings& recorded() const { return settings_; }

private:
    RecordedSettings settings_;
};

// The settings file of a new run: read from `source` when the run reads
// it, as any run does, and kept for the journal to record. `wasMissing`
// tells whether the read found no file.
class RecordingSettingsFile : public SettingsFile {
public:
    RecordingSettingsFile(SettingsFile& source, std::function<bool()> wasMissing)
        : source_(source), wasMissing_(std::move(wasMissing)) {}
    std::optional<std::string> read(std::size_t limit) override;
    // What the run read; read now when it has not been.
    const RecordedSettings& recorded();

private:
    SettingsFile& source_;
    std::function<bool()> wasMissing_;
    std::optional<RecordedSettings> recorded_;
};

// What a read of the settings file gave (nothing: it could not be read),
// as the journal records it.
RecordedSettings recordSettings(const std::optional<std::string>& bytes, bool missing);

// The settings a run gets from what it read.
Settings settingsOf(const std::optional<std::string>& bytes);
Settings settingsOf(const RecordedSettings& recorded);

}  // namespace zeltran
