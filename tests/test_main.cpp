// The main of every test program. The program runs with a HOME and XDG
// folders of its own, made fresh and removed at its end, so that no test,
// and no program a test starts, reads or writes the user's own files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class PrivateHome {
public:
    PrivateHome() {
        std::string pattern = (fs::temp_directory_path() / "zeltran-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        home_ = pattern;
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home_ / ".local/state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home_ / ".cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    }
    ~PrivateHome() {
        std::error_code ignored;
        if (!home_.empty()) fs::remove_all(home_, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    bool made() const { return !home_.empty(); }

private:
    fs::path home_;
};

}  // namespace

int main(int argc, char** argv) {
    const PrivateHome home;
    if (!home.made()) {
        std::perror("no private HOME for the tests");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
