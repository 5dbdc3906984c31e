#pragma once
// ZELTRAN.CFG in the working directory.
#include "console/devices.hpp"

namespace zeltran {

class SettingsFileSystem : public SettingsFile {
public:
    // Opens without truncating and without waiting on a pipe put in the
    // file's place; a file that is no plain file reads as nothing.
    std::optional<std::string> read(std::size_t limit) override;
};

}  // namespace zeltran
