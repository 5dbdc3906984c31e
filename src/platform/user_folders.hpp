#pragma once
// The user's folders of the XDG base directories, where the program keeps
// its journals, its card library and its model cache when no file is named.
#include <filesystem>
#include <optional>

namespace zeltran {

// $<xdgHome>/zeltran when the variable names an absolute path, else
// $HOME/<homeRelative>/zeltran (".local/state" and so on); nothing without
// either.
std::optional<std::filesystem::path> userFolder(const char* xdgHome, const char* home, const char* homeRelative);

// Creates the folder and any missing parent with mode 0700; true when it
// is there as a folder (false and errno ENOTDIR when something else is).
bool makePrivateFolder(const std::filesystem::path& folder);

}  // namespace zeltran
