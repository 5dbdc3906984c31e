#include "platform/user_folders.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(UserFolder, TheXdgVariableWhenAbsoluteElseTheHomeFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* homeRelative;
        std::optional<fs::path> folder;
    };
    const Case cases[] = {
        {"/var/cache", "/home/ann", ".cache", fs::path("/var/cache/zeltran")},
        {nullptr, "/home/ann", ".cache", fs::path("/home/ann/.cache/zeltran")},
        {"", "/home/ann", ".local/share", fs::path("/home/ann/.local/share/zeltran")},
        {"share", "/home/ann/", ".local/state", fs::path("/home/ann/.local/state/zeltran")},
        {"/data", nullptr, ".local/share", fs::path("/data/zeltran")},
        {nullptr, "", ".cache", std::nullopt},
        {"relative", nullptr, ".cache", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userFolder(c.xdg, c.home, c.homeRelative), c.folder)
            << (c.xdg ? c.xdg : "-") << ' ' << (c.home ? c.home : "-");
}

TEST(PrivateFolder, MadeWithEveryParentOwnerOnly) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "a" / "b" / "c";
    ASSERT_TRUE(makePrivateFolder(folder));
    for (const fs::path& made : {dir.path() / "a", dir.path() / "a" / "b", folder}) EXPECT_EQ(modeOf(made), 0700u);
    // A folder already there is taken as it stands.
    const fs::path open = dir.path() / "open";
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    EXPECT_TRUE(makePrivateFolder(open / "inner"));
    EXPECT_EQ(modeOf(open), 0755u);
    EXPECT_TRUE(makePrivateFolder(folder));
}

TEST(PrivateFolder, NotMadeWhereAFileStands) {
    test::TempDir dir;
    test::writeFile(dir.path() / "file", "x");
    errno = 0;
    EXPECT_FALSE(makePrivateFolder(dir.path() / "file"));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(makePrivateFolder(dir.path() / "file" / "below"));
    EXPECT_FALSE(fs::exists(dir.path() / "file" / "below"));
}

}  // namespace
}  // namespace zeltran
