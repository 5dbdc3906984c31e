#include "platform/cups_printer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "output/race_report.hpp"
#include "support/session.hpp"
#include "../output/sample_race.hpp"

extern char** environ;

namespace zeltran {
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

// A scheduler of the test's own: its own folder, configuration, socket and
// backend; nothing of the system's is read or touched. One per test process,
// found by libcups through the environment.
class PrivateScheduler {
public:
    static PrivateScheduler& instance() {
        static PrivateScheduler scheduler;
        return scheduler;
    }

    // Empty when running, else why it cannot run here.
    std::string ensureRunning() {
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
                return "cupsd exited at start: " + test::readFile(dir_ / "cupsd.out");
            }
            std::this_thread::sleep_for(50ms);
        }
        stop();
        return "cupsd did not answer within 10 seconds";
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // Runs a CUPS command-line tool; its output, or "" when it cannot run.
    std::string command(std::vector<std::string> args) {
        const std::optional<fs::path> program = findProgram(args.front());
        if (!program) return {};
        args.front() = program->string();
        const fs::path log = dir_ / "command.out";
        const pid_t pid = spawn(args, log);
        if (pid < 0) return {};
        int status = 0;
        ::waitpid(pid, &status, 0);
        return test::readFile(log);
    }

    const fs::path& dir() const { return dir_; }
    pid_t pid() const { return pid_; }

    ~PrivateScheduler() {
        stop();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    PrivateScheduler() {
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
    pid_t startDaemon() {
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

    void layOut() {
        for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log", "home", "bin"})
            fs::create_directories(dir_ / sub);
        test::writeFile(dir_ / "etc/cupsd.conf", "Listen " + (dir_ / "cups.sock").string() +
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
        test::writeFile(dir_ / "etc/cups-files.conf",
                        "ServerRoot " + d + "/etc\nServerBin " + d + "/bin\nRequestRoot " + d + "/spool\nTempDir " +
                            d + "/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nAccessLog " + d +
                            "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                            "/log/page_log\nSystemGroup root\n");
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

    fs::path cupsd_;
    fs::path dir_;
    std::string problem_;
    pid_t pid_ = -1;
};

// Waits, within a bound, for something the scheduler does on its own time.
template <typename Done>
bool eventually(Done done) {
    for (int i = 0; i < 400; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::optional<FaultCode> faultOf(CupsPrinter& printer, const RaceReport& report) {
    try {
        writeRaceReport(printer, report);
        return std::nullopt;
    } catch (const OutputFault& fault) {
        return fault.code;
    }
}

class CupsPrinterTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string problem = cups().ensureRunning();
        if (!problem.empty()) GTEST_SKIP() << "no private CUPS scheduler: " << problem;
        static int queueNumber = 0;
        output_ = cups().dir() / ("paper-" + std::to_string(++queueNumber) + ".bin");
        addQueue("capture:" + output_.string());
    }

    static PrivateScheduler& cups() { return PrivateScheduler::instance(); }

    // A fresh raw default queue "q": no jobs, no reasons left from before.
    void addQueue(const std::string& deviceUri) {
        cups().command({"lpadmin", "-x", "q"});
        cups().command({"lpadmin", "-p", "q", "-E", "-v", deviceUri, "-m", "raw"});
        cups().command({"lpadmin", "-d", "q"});
        ASSERT_NE(cups().command({"lpstat", "-d"}).find("destination: q"), std::string::npos)
            << cups().command({"lpstat", "-t"});
    }

    bool paperArrived() const { return fs::exists(output_); }

    const RaceReport report =
        raceReport(test::mapleDowns(), test::workedExampleTable(), 2, printerClosingLines);
    CupsPrinter printer;
    fs::path output_;
};

TEST_F(CupsPrinterTest, TheReportArrivesByteForByteWithItsLineEnds) {
    ASSERT_EQ(faultOf(printer, report), std::nullopt);
    ASSERT_TRUE(eventually([&] { return paperArrived(); })) << cups().command({"lpstat", "-l", "-p", "q"});
    EXPECT_EQ(test::readFile(output_), reportBytes(report));
}

TEST_F(CupsPrinterTest, AQueueStoppedForPaperGivesOutOfPaper) {
    addQueue("capture:" + output_.string() + "?media-empty");
    // The job is taken; the printer then runs out of paper and the queue stops.
    ASSERT_EQ(faultOf(printer, report), std::nullopt);
    ASSERT_TRUE(eventually([] { return cups().command({"lpstat", "-p", "q"}).find("disabled") != std::string::npos; }));
    EXPECT_EQ(faultOf(printer, report), 27);
}

TEST_F(CupsPrinterTest, AStoppedQueueGivesAHardwareFaultUntilStartedAgain) {
    cups().command({"cupsdisable", "q"});
    EXPECT_EQ(faultOf(printer, report), 25);
    cups().command({"cupsenable", "q"});
    ASSERT_EQ(faultOf(printer, report), std::nullopt);
    ASSERT_TRUE(eventually([&] { return paperArrived(); }));
    EXPECT_EQ(test::readFile(output_), reportBytes(report));
}

TEST_F(CupsPrinterTest, AQueueRejectingJobsGivesAHardwareFault) {
    cups().command({"cupsreject", "q"});
    EXPECT_EQ(faultOf(printer, report), 25);
}

TEST_F(CupsPrinterTest, NoDefaultDestinationIsNoPrinter) {
    cups().command({"lpadmin", "-x", "q"});
    EXPECT_EQ(faultOf(printer, report), noPrinterFault);
}

TEST_F(CupsPrinterTest, NoSchedulerIsNoPrinter) {
    ASSERT_EQ(faultOf(printer, report), std::nullopt);  // libcups holds a connection now
    cups().stop();
    EXPECT_EQ(faultOf(printer, report), noPrinterFault);
    // Back again: the same printer object prints once more.
    ASSERT_EQ(cups().ensureRunning(), "");
    ASSERT_TRUE(eventually([&] { return faultOf(printer, report) == std::nullopt; }));
}

// The scheduler stopped in its tracks (SIGSTOP) for as long as this lives:
// it takes connections and requests and answers none.
class FrozenScheduler {
public:
    explicit FrozenScheduler(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
    ~FrozenScheduler() { ::kill(pid_, SIGCONT); }

private:
    pid_t pid_;
};

TEST_F(CupsPrinterTest, AServiceThatDoesNotAnswerIsNoPrinterAfterTheWait) {
    ASSERT_EQ(faultOf(printer, report), std::nullopt);  // a connection held from before does not help
    {
        const FrozenScheduler frozen(cups().pid());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(faultOf(printer, report), noPrinterFault);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, 5s);
        EXPECT_LT(waited, 8s);
    }
    ASSERT_TRUE(eventually([&] { return faultOf(printer, report) == std::nullopt; }));
}

TEST_F(CupsPrinterTest, ASignalThatEndsTheRunGivesUpOnTheServiceAtOnce) {
    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    int asked = 0;
    printer.giveUpWhen(wake[0], [&] {
        char byte;
        if (::read(wake[0], &byte, 1) < 0) ADD_FAILURE() << "woken with nothing to read";
        return ++asked == 2;  // the first is a signal that does not end the run
    });
    {
        const FrozenScheduler frozen(cups().pid());
        std::thread signals([&] {
            for (int i = 0; i < 2; ++i) {
                std::this_thread::sleep_for(300ms);
                if (::write(wake[1], "s", 1) != 1) ADD_FAILURE();
            }
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(faultOf(printer, report), noPrinterFault);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
        signals.join();
    }
    EXPECT_EQ(asked, 2);
    ::close(wake[0]);
    ::close(wake[1]);
}

TEST(CupsPrinterLibrary, ALibraryThatCannotBeLoadedIsNoPrinter) {
    CupsPrinter printer("libcups-not-here.so.2");
    EXPECT_EQ(faultOf(printer, {"a line"}), noPrinterFault);
    EXPECT_EQ(faultOf(printer, {"a line"}), noPrinterFault);
}

TEST(CupsDestinationFault, FromTheDestinationsState) {
    struct Case {
        const char* state;
        const char* reasons;
        const char* accepting;
        std::optional<FaultCode> fault;
    };
    const Case cases[] = {
        {"3", "none", "true", std::nullopt},
        {"4", "none", "true", std::nullopt},
        {"5", "media-empty-error,paused", "true", 27},
        {"5", "paused,media-needed-warning", "true", 27},
        {"5", "media-empty", "true", 27},
        {"5", "paused", "true", 25},
        {"5", "other-error", "true", 25},
        {"5", "", "", 25},
        {"5", "media-jam-error", "true", 25},
        // A reason left by a backend after the trouble is over.
        {"3", "media-empty-error", "true", std::nullopt},
        {"3", "none", "false", 25},
        {"", "", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cupsDestinationFault(c.state, c.reasons, c.accepting), c.fault)
            << c.state << " / " << c.reasons << " / " << c.accepting;
}

}  // namespace
}  // namespace zeltran
