#pragma once
// A print service that takes connections and never answers, as a scheduler
// stopped with SIGSTOP does: every print request waits out its deadline.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zeltran::test {

class SilentPrintService {
public:
    explicit SilentPrintService(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "etc");
        std::filesystem::create_directories(folder / "home");
        const std::string path = (folder / "cups.sock").string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, 16), 0);
        arguments = {"-u",
                     "LPDEST",
                     "-u",
                     "PRINTER",
                     "CUPS_SERVER=" + path,
                     "CUPS_SERVERROOT=" + (folder / "etc").string(),
                     "HOME=" + (folder / "home").string()};
        for (const std::string& argument : arguments) environment += argument + " ";
    }
    ~SilentPrintService() { ::close(fd_); }
    SilentPrintService(const SilentPrintService&) = delete;
    SilentPrintService& operator=(const SilentPrintService&) = delete;

    // For env(1), that the program finds it: each its own argument, and
    // as words of a shell command line, ending in a blank.
    std::vector<std::string> arguments;
    std::string environment;

private:
    int fd_ = -1;
};

}  // namespace zeltran::test
