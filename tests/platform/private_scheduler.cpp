#include "private_scheduler.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "support/session.hpp"

extern char** environ;

namespace zeltran::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<fs::path> findProgram(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t colon = std::min(path.find(':', start), path.size());
        const fs::path candidate = fs::path(path.substr(start, colon - start)) / name;
        if (colon > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = colon + 1;
    }
    return std::nullopt;
}

// Starts a program with its output in the log; returns its PID, or -1.
pid_t spawn(const std::vector<std::string>& args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

PrivateScheduler& PrivateScheduler::instance() {
    static PrivateScheduler scheduler;
    return scheduler;
}

std::string PrivateScheduler::ensureRunning() {
    if (!problem_.empty()) return problem_;
    if (pid_ > 0) return {};
    pid_ = startDaemon();
    if (pid_ < 0) return "cupsd could not be started";
    for (int i = 0; i < 200; ++i) {
        if (command({"lpstat", "-r"}).find("scheduler is running") != std::string::npos &&
            command({"lpstat", "-r"}).find("not running") == std::string::npos)
            return {};
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return "cupsd exited at start: " + readFile(dir_ / "cupsd.out");
        }
        std::this_thread::sleep_for(50ms);
    }
    stop();
    return "cupsd did not answer within 10 seconds";
}

void PrivateScheduler::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string PrivateScheduler::command(std::vector<std::string> args) {
    const std::optional<fs::path> program = findProgram(args.front());
    if (!program) return {};
    args.front() = program->string();
    const fs::path log = dir_ / "command.out";
    const pid_t pid = spawn(args, log);
    if (pid < 0) return {};
    int status = 0;
    ::waitpid(pid, &status, 0);
    return readFile(log);
}

std::string PrivateScheduler::addDefaultQueue(const std::string& deviceUri) {
    command({"lpadmin", "-x", "q"});
    command({"lpadmin", "-p", "q", "-E", "-v", deviceUri, "-m", "raw"});
    command({"lpadmin", "-d", "q"});
    if (command({"lpstat", "-d"}).find("destination: q") != std::string::npos) return {};
    return command({"lpstat", "-t"});
}

std::string PrivateScheduler::jobsWaiting() { return command({"lpstat", "-o", "q"}); }

std::vector<std::string> PrivateScheduler::environment() const {
    return {"-u",
            "LPDEST",
            "-u",
            "PRINTER",
            "CUPS_SERVER=" + (dir_ / "cups.sock").string(),
            "CUPS_SERVERROOT=" + (dir_ / "etc").string(),
            "HOME=" + (dir_ / "home").string()};
}

PrivateScheduler::~PrivateScheduler() {
    stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

PrivateScheduler::PrivateScheduler() {
    const std::optional<fs::path> cupsd = findProgram("cupsd");
    if (!cupsd) {
        problem_ = "cupsd is not installed (Debian package cups-daemon)";
        return;
    }
    if (!findProgram("lpadmin") || !findProgram("lpstat")) {
        problem_ = "the CUPS client tools are not installed (Debian package cups-client)";
        return;
    }
    cupsd_ = *cupsd;
    std::string pattern = (fs::temp_directory_path() / "zeltran-cups-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem_ = "no temporary folder";
        return;
    }
    dir_ = pattern;
    layOut();
    // Before libcups is first used in this process: it reads these once.
    ::setenv("CUPS_SERVER", (dir_ / "cups.sock").c_str(), 1);
    ::setenv("CUPS_SERVERROOT", (dir_ / "etc").c_str(), 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
}

// cupsd in the foreground, ended with the test process even if that dies.
pid_t PrivateScheduler::startDaemon() {
    const std::string conf = (dir_ / "etc/cupsd.conf").string();
    const std::string files = (dir_ / "etc/cups-files.conf").string();
    const std::string log = (dir_ / "cupsd.out").string();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0) ::_exit(1);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execl(cupsd_.c_str(), cupsd_.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
    ::_exit(127);
}

void PrivateScheduler::layOut() {
    for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log", "home", "bin"})
        fs::create_directories(dir_ / sub);
    writeFile(dir_ / "etc/cupsd.conf", "Listen " + (dir_ / "cups.sock").string() +
                                           "\n"
                                           "Browsing No\n"
                                           "WebInterface No\n"
                                           "DefaultAuthType None\n"
                                           "ErrorPolicy stop-printer\n"
                                           "LogLevel warn\n"
                                           "<Location />\n"
                                           "  Order allow,deny\n"
                                           "  Allow all\n"
                                           "</Location>\n");
    const std::string d = dir_.string();
    writeFile(dir_ / "etc/cups-files.conf", "ServerRoot " + d + "/etc\nServerBin " + d + "/bin\nRequestRoot " + d +
                                                "/spool\nTempDir " + d + "/tmp\nCacheDir " + d + "/cache\nStateDir " +
                                                d + "/state\nAccessLog " + d + "/log/access_log\nErrorLog " + d +
                                                "/log/error_log\nPageLog " + d + "/log/page_log\nSystemGroup root\n");
    // The scheduler runs a backend as root only when neither it nor its
    // folder can be written by others.
    const mode_t previous = ::umask(022);
    fs::create_directory(dir_ / "bin/backend");
    const fs::path backend = dir_ / "bin/backend/capture";
    fs::copy_file(fs::path(ZELTRAN_GOLDEN_DIR) / "../platform/cups_backend/capture", backend);
    fs::permissions(backend, fs::perms::owner_all, fs::perm_options::replace);
    ::umask(previous);
    for (const char* sub : {"daemon", "notifier", "filter", "cgi-bin", "driver", "monitor"}) {
        const fs::path system = fs::path("/usr/lib/cups") / sub;
        if (fs::exists(system)) fs::create_directory_symlink(system, dir_ / "bin" / sub);
    }
}

FrozenScheduler::FrozenScheduler(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
FrozenScheduler::~FrozenScheduler() { ::kill(pid_, SIGCONT); }

bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

}  // namespace zeltran::test
