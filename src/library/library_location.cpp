#include "library/library_location.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace zeltran {

std::optional<std::filesystem::path> defaultLibraryPath(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / "zeltran" / "cards.sqlite";
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "zeltran" / "cards.sqlite";
    return std::nullopt;
}

bool makeLibraryFolder(const std::filesystem::path& libraryPath) {
    const std::filesystem::path folder = libraryPath.parent_path();
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

}  // namespace zeltran
