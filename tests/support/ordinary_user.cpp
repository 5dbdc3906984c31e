#include "support/ordinary_user.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zeltran::test {
namespace {

constexpr uid_t nobody = 65534;

}  // namespace

void asOrdinaryUser(const std::filesystem::path& dir, const std::function<void()>& check) {
    if (::geteuid() != 0) {
        check();
        return;
    }
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1) << "fork failed";
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        if (!dropped || ::geteuid() == 0) ::_exit(3);
        check();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the check as an ordinary user did not end normally";
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not take the ids of an ordinary user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed as an ordinary user (see above)";
}

std::filesystem::path runnableByOrdinaryUser(const std::filesystem::path& program, const std::filesystem::path& dir) {
    if (::geteuid() != 0) return program;
    const std::filesystem::path runnable = dir / program.filename();
    std::error_code error;
    std::filesystem::create_hard_link(program, runnable, error);
    if (error) std::filesystem::copy_file(program, runnable);
    return runnable;
}

}  // namespace zeltran::test
