#include "library/library_location.hpp"

#include "platform/user_folders.hpp"

namespace zeltran {

std::optional<std::filesystem::path> defaultLibraryPath(const char* xdgDataHome, const char* home) {
    const std::optional<std::filesystem::path> folder = userFolder(xdgDataHome, home, ".local/share");
    if (!folder) return std::nullopt;
    return *folder / "cards.sqlite";
}

bool makeLibraryFolder(const std::filesystem::path& libraryPath) {
    const std::filesystem::path folder = libraryPath.parent_path();
    return folder.empty() || makePrivateFolder(folder);
}

}  // namespace zeltran
