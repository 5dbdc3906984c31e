#pragma once
// Where the card library is kept when no file is named.
#include <filesystem>
#include <optional>

namespace zeltran {

// $XDG_DATA_HOME/zeltran/cards.sqlite (when it names an absolute path),
// else $HOME/.local/share/zeltran/cards.sqlite; nothing without either.
std::optional<std::filesystem::path> defaultLibraryPath(const char* xdgDataHome, const char* home);

// Creates the file's folder and any missing parent with mode 0700; true
// when the folder is there.
bool makeLibraryFolder(const std::filesystem::path& libraryPath);

}  // namespace zeltran
