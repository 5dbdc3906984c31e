#pragma once
// A CUPS scheduler of the test's own, with the capture backend of
// cups_backend/: its own folder, configuration and socket; nothing of the
// system's is read or touched. One per test process, found by libcups in
// this process and by programs started with environment().
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zeltran::test {

class PrivateScheduler {
public:
    static PrivateScheduler& instance();

    // Empty when running, else why it cannot run here.
    std::string ensureRunning();
    void stop();

    // Runs a CUPS command-line tool; its output, or "" when it cannot run.
    std::string command(std::vector<std::string> args);
    // A fresh raw default queue "q" on `deviceUri`: no jobs, no reasons left
    // from before. Empty when done, else what lpstat says.
    std::string addDefaultQueue(const std::string& deviceUri);
    // The jobs not yet done on queue "q", as lpstat -o lists them.
    std::string jobsWaiting();

    // For env: what makes a program use this scheduler and no other.
    std::vector<std::string> environment() const;
    const std::filesystem::path& dir() const { return dir_; }
    pid_t pid() const { return pid_; }

    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

private:
    PrivateScheduler();
    pid_t startDaemon();
    void layOut();

    std::filesystem::path cupsd_;
    std::filesystem::path dir_;
    std::string problem_;
    pid_t pid_ = -1;
};

// The scheduler stopped in its tracks (SIGSTOP) for as long as this lives:
// it takes connections and requests and answers none.
class FrozenScheduler {
public:
    explicit FrozenScheduler(pid_t pid);
    ~FrozenScheduler();
    FrozenScheduler(const FrozenScheduler&) = delete;
    FrozenScheduler& operator=(const FrozenScheduler&) = delete;

private:
    pid_t pid_;
};

// Waits, within a bound, for something the scheduler does on its own time.
bool eventually(const std::function<bool()>& done);

}  // namespace zeltran::test
