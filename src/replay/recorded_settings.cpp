#include "replay/recorded_settings.hpp"

namespace zeltran {

std::optional<std::string> RecordedSettingsFile::read(std::size_t limit) {
    switch (settings_.file) {
        case SettingsFileState::unreadable: return std::nullopt;
        case SettingsFileState::missing: return std::string();
        case SettingsFileState::read: break;
    }
    return settingsFileBytes(settings_.records).substr(0, limit);
}

std::optional<std::string> RecordingSettingsFile::read(std::size_t limit) {
    (void)recorded();
    return RecordedSettingsFile(*recorded_).read(limit);
}

const RecordedSettings& RecordingSettingsFile::recorded() {
    if (!recorded_) {
        const std::optional<std::string> bytes = source_.read(settingsFileSize);
        recorded_ = recordSettings(bytes, wasMissing_ && wasMissing_());
    }
    return *recorded_;
}

RecordedSettings recordSettings(const std::optional<std::string>& bytes, bool missing) {
    RecordedSettings recorded;
    if (!bytes) {
        recorded.file = SettingsFileState::unreadable;
    } else if (missing) {
        recorded.file = SettingsFileState::missing;
    } else {
        recorded.file = SettingsFileState::read;
        recorded.records = settingsRecordTexts(*bytes);
    }
    return recorded;
}

// A file that cannot be read gives the standard settings, as loadSettings has it.
Settings settingsOf(const std::optional<std::string>& bytes) {
    return bytes ? parseSettings(*bytes).settings : Settings{};
}

Settings settingsOf(const RecordedSettings& recorded) {
    RecordedSettingsFile file(recorded);
    return settingsOf(file.read(settingsFileSize));
}

}  // namespace zeltran
