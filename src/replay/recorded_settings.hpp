#pragma once
// ZELTRAN.CFG as a journal recorded it. A run reads its settings through
// this, and a replay of its journal does too, so the card's figures do
// not depend on the folder it is replayed in.
#include <cstddef>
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

// What a read of the settings file gave (nothing: it could not be read),
// as the journal records it.
RecordedSettings recordSettings(const std::optional<std::string>& bytes, bool missing);

// The settings a run gets from what it read.
Settings settingsOf(const std::optional<std::string>& bytes);
Settings settingsOf(const RecordedSettings& recorded);

}  // namespace zeltran
