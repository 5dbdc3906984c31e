// The test programs' own HOME and XDG folders: what a test and the programs
// it starts see is never the user's own.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tmux_driver.hpp"

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;

TEST(PrivateHome, NoFolderOfTheUsersOwnReachesATestOrTheProgramsItStarts) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const fs::path own = fs::weakly_canonical(user->pw_dir);
    const CommandResult started =
        runCommand({"sh", "-c",
                    "printf '%s\\n' \"$HOME\" \"$XDG_DATA_HOME\" \"$XDG_STATE_HOME\" \"$XDG_CACHE_HOME\" "
                    "\"$XDG_CONFIG_HOME\""});
    std::string seen = started.out;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        SCOPED_TRACE(name);
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr);
        const fs::path folder = fs::weakly_canonical(value);
        EXPECT_NE(folder, own);
        EXPECT_NE(folder.lexically_relative(own).string().rfind("..", 0), std::string::npos)
            << folder << " is inside " << own;
        const std::size_t end = seen.find('\n');
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(seen.substr(0, end), value);
        seen.erase(0, end + 1);
    }
}

}  // namespace
}  // namespace zeltran::test
