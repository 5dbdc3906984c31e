#pragma once
// ZELTRAN.CFG in the working directory.
#include "console/devices.hpp"

namespace zeltran {

class SettingsFileSystem : public SettingsFile {
public:
    // A run creates the file when it is missing; a replay of a journal
    // only looks, and reads a missing file as an empty one.
    enum class WhenMissing { create, leave };
    explicit SettingsFileSystem(WhenMissing whenMissing = WhenMissing::create) : whenMissing_(whenMissing) {}

    // Opens without truncating and without waiting on a pipe put in the
    // file's place; a file that is no plain file reads as nothing.
    std::optional<std::string> read(std::size_t limit) override;
    // The last read found no file.
    bool wasMissing() const { return missing_; }

private:
    WhenMissing whenMissing_;
    bool missing_ = false;
};

}  // namespace zeltran
