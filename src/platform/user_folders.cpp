#include "platform/user_folders.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace zeltran {

namespace fs = std::filesystem;

std::optional<fs::path> userFolder(const char* xdgHome, const char* home, const char* homeRelative) {
    if (xdgHome && xdgHome[0] == '/') return fs::path(xdgHome) / "zeltran";
    if (home && home[0] != '\0') return fs::path(home) / homeRelative / "zeltran";
    return std::nullopt;
}

bool makePrivateFolder(const fs::path& folder) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    errno = ENOTDIR;
    return false;
}

}  // namespace zeltran
