#include "tmux_driver.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/session.hpp"

extern char** environ;

namespace zeltran::test {
namespace {

// An unlinked temporary file to catch one output stream.
int captureFile() {
    char name[] = "/tmp/zeltran-capture-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    ::unlink(name);
    return fd;
}

std::string readAll(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input) {
    const int out = captureFile();
    const int err = captureFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ::close(out);
        ::close(err);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {}
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return {code, readAll(out), readAll(err)};
}

std::optional<ProcessUsage> processUsage(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string stat = readFile(proc + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // After the command name: state (field 3) ... utime (14), stime (15).
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::stoll(field);
        if (n == 15) stime = std::stoll(field);
    }
    ProcessUsage usage{utime + stime, -1, -1};
    std::istringstream status(readFile(proc + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) usage.voluntarySwitches = std::stoll(line.substr(24));
        if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) usage.involuntarySwitches = std::stoll(line.substr(27));
    }
    if (usage.voluntarySwitches < 0) return std::nullopt;
    return usage;
}

namespace {

// The processes still alive in session `sid`.
std::vector<pid_t> sessionMembers(pid_t sid) {
    std::vector<pid_t> members;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = readFile("/proc/" + name + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        long ppid = 0, pgrp = 0, session = 0;
        fields >> state >> ppid >> pgrp >> session;
        if (session == sid && state != "Z") members.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return members;
}

// A program still running when the server goes gets its hang-up; one that
// has not ended shortly after (a sanitizer's exit-time leak check can wait
// forever on a stop signal the hang-up's SIGCONT cancelled) is killed, so
// no test leaves a process behind.
void endSession(pid_t sid) {
    if (sid <= 1) return;
    if (pollUntil([&] { return sessionMembers(sid).empty(); }, std::chrono::seconds(3))) return;
    for (const pid_t pid : sessionMembers(sid)) ::kill(pid, SIGKILL);
}

}  // namespace

bool processGone(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
}

bool processAsleep(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && stat.compare(close + 2, 1, "S") == 0;
}

// `tmux -C attach` on the server: requests written as command lines, and
// each answered in a %begin ... %end (or %error) block of its own.
class Tmux::Control {
public:
    static std::unique_ptr<Control> start(const std::string& socket) {
        int toClient[2], fromClient[2];
        if (::pipe2(toClient, O_CLOEXEC) != 0) return nullptr;
        if (::pipe2(fromClient, O_CLOEXEC) != 0) {
            ::close(toClient[0]);
            ::close(toClient[1]);
            return nullptr;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toClient[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromClient[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The pane's output would come as notifications: none wanted. Asked
        // for at attach, not by a request after it: tmux 3.3 holds every
        // answer behind output queued before the flag came, and a program
        // that writes in that moment left the client silent for good.
        std::vector<std::string> argv = {"tmux", "-S", socket, "-C", "attach-session", "-f", "no-output"};
        std::vector<char*> args;
        for (std::string& arg : argv) args.push_back(arg.data());
        args.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "tmux", &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toClient[0]);
        ::close(fromClient[1]);
        if (spawned != 0) {
            ::close(toClient[1]);
            ::close(fromClient[0]);
            return nullptr;
        }
        std::unique_ptr<Control> control(new Control(pid, toClient[1], fromClient[0]));
        if (!control->request({"display-message", "-p", "attached"})) return nullptr;
        return control;
    }

    // The end of its input detaches the client, which then exits.
    ~Control() {
        ::close(to_);
        ::close(from_);
        int status = 0;
        const bool ended = pollUntil([&] { return ::waitpid(pid_, &status, WNOHANG) != 0; }, std::chrono::seconds(5),
                                     std::chrono::milliseconds(5));
        if (!ended) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        }
    }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Nothing when the client does not answer: it has gone with the server.
    std::optional<CommandResult> request(const std::vector<std::string>& args) {
        std::string line;
        for (const std::string& arg : args) line += (line.empty() ? "" : " ") + quoted(arg);
        // A request of its own after it marks the end of the answers, however
        // many commands the line held and wherever one of them failed.
        const std::string mark = "zeltran-request-" + std::to_string(++requests_);
        line += "\ndisplay-message -p " + mark + "\n";
        for (std::size_t done = 0; done < line.size();) {
            const ssize_t n = ::write(to_, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            done += static_cast<std::size_t>(n);
        }
        CommandResult result{0, {}, {}};
        for (;;) {
            const std::optional<std::string> begin = nextLine();
            if (!begin) return std::nullopt;
            // Outside a block: notifications, or the end of the server.
            if (begin->starts_with("%exit")) return std::nullopt;
            if (!begin->starts_with("%begin ")) continue;
            const std::string tag = begin->substr(7);
            std::string out;
            std::optional<std::string> end;
            while ((end = nextLine()) && *end != "%end " + tag && *end != "%error " + tag) out += *end + "\n";
            if (!end) return std::nullopt;
            if (out == mark + "\n") return result;
            if (end->starts_with("%error")) {
                result.status = 1;
                result.err += out;
            } else {
                result.out += out;
            }
        }
    }

private:
    Control(pid_t pid, int to, int from) : pid_(pid), to_(to), from_(from) {}

    // In double quotes, where only \, " and $ are special; control
    // characters as octal escapes.
    static std::string quoted(const std::string& arg) {
        if (arg == ";") return arg;
        std::string text = "\"";
        for (const char c : arg) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\' || c == '$') {
                text += '\\';
                text += c;
            } else if (byte < 0x20 || byte == 0x7f) {
                text += {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                         static_cast<char>('0' + (byte & 7))};
            } else {
                text += c;
            }
        }
        return text + '"';
    }

    std::optional<std::string> nextLine() {
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd ready{from_, POLLIN, 0};
            // An answer is a matter of milliseconds; past this the client is
            // given up and the requests go by tmux commands of their own.
            const int polled = ::poll(&ready, 1, 10000);
            if (polled < 0 && errno == EINTR) continue;
            if (polled <= 0) return std::nullopt;
            char chunk[65536];
            const ssize_t n = ::read(from_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_;
    int to_;
    int from_;
    std::string buffer_;
    long requests_ = 0;
};

std::vector<std::string> afterEnter(const std::string& script, const std::vector<std::string>& command) {
    std::vector<std::string> argv = {"sh", "-c", "read go; " + script, "sh"};
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

bool Tmux::available() { return runCommand({"tmux", "-V"}).status == 0; }

Tmux::Tmux(const std::vector<std::string>& command, const std::filesystem::path& workDir, int width, int height) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeltran-tmux-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    configDir_ = pattern;
    socket_ = (configDir_ / "socket").string();
    statusFile_ = configDir_ / "status";
    std::ofstream(configDir_ / "tmux.conf") << "set -g remain-on-exit on\n"
                                               "set -g status off\n";
    // The size comes from the terminal, never from the environment.
    std::vector<std::string> args = {"-f", (configDir_ / "tmux.conf").string(), "new-session", "-d", "-x",
                                     std::to_string(width), "-y", std::to_string(height), "-c", workDir.string(), "--",
                                     "/bin/sh", "-c", "trap : HUP INT QUIT TERM; \"$@\"; echo $? >\"$0\"",
                                     statusFile_.string(), "env", "-u", "LINES", "-u", "COLUMNS",
                                     // Card journals and the card library of the run stay
                                     // in the private folder.
                                     "XDG_STATE_HOME=" + (configDir_ / "state").string(),
                                     "XDG_DATA_HOME=" + (configDir_ / "data").string(), pausesDividedBy(pauseDivisor)};
    args.insert(args.end(), command.begin(), command.end());
    const CommandResult started = spawnTmux(args);
    if (started.status != 0) throw std::runtime_error("tmux new-session failed: " + started.err);
    control_ = Control::start(socket_);
    session_ = static_cast<pid_t>(std::strtol(format("#{pane_pid}").c_str(), nullptr, 10));
}

Tmux::~Tmux() {
    // The control client first: a server asked to end waits for its clients.
    control_.reset();
    spawnTmux({"kill-server"});
    endSession(session_);
    std::error_code ignored;
    std::filesystem::remove_all(configDir_, ignored);
}

CommandResult Tmux::tmux(std::vector<std::string> args) {
    if (control_) {
        if (std::optional<CommandResult> answered = control_->request(args)) return *answered;
        control_.reset();
    }
    return spawnTmux(std::move(args));
}

CommandResult Tmux::spawnTmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-S", socket_});
    return runCommand(args);
}

void Tmux::type(const std::string& text) { tmux({"send-keys", "-l", "--", text}); }

void Tmux::press(const std::string& key) { tmux({"send-keys", key}); }

void Tmux::typeBytes(const std::string& bytes) {
    std::vector<std::string> args{"send-keys", "-H"};
    static constexpr char digits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        args.push_back({digits[byte >> 4], digits[byte & 15]});
    }
    tmux(args);
}

void Tmux::answer(const std::string& text) {
    if (text.empty()) return press("Enter");
    tmux({"send-keys", "-l", "--", text, ";", "send-keys", "Enter"});
}

std::string Tmux::screen() { return tmux({"capture-pane", "-p"}).out; }

std::string Tmux::history() { return tmux({"capture-pane", "-p", "-S", "-"}).out; }

std::optional<Tmux::View> Tmux::steadyView() {
    const std::string cursor = "#{cursor_x},#{cursor_y}";
    const std::string out =
        tmux({"display-message", "-p", cursor, ";", "capture-pane", "-p", ";", "display-message", "-p", cursor}).out;
    const std::size_t firstEnd = out.find('\n');
    if (firstEnd == std::string::npos || out.size() < 2 || out.back() != '\n') return std::nullopt;
    const std::size_t lastStart = out.rfind('\n', out.size() - 2) + 1;
    if (lastStart <= firstEnd) return std::nullopt;
    const std::string before = out.substr(0, firstEnd);
    if (out.compare(lastStart, out.size() - 1 - lastStart, before) != 0) return std::nullopt;
    const std::size_t comma = before.find(',');
    if (comma == std::string::npos) return std::nullopt;
    return View{std::stoi(before.substr(0, comma)), std::stoi(before.substr(comma + 1)),
                out.substr(firstEnd + 1, lastStart - firstEnd - 1)};
}

std::string Tmux::screenWithAttributes() { return tmux({"capture-pane", "-p", "-e"}).out; }

std::string Tmux::historyWithAttributes() { return tmux({"capture-pane", "-p", "-e", "-S", "-"}).out; }

bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(interval);
    }
}

bool Tmux::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
    std::string wanted = text;
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    return pollUntil([&] { return screen().find(wanted) != std::string::npos; }, timeout);
}

bool Tmux::waitForExit(std::chrono::milliseconds timeout) {
    return pollUntil([&] { return exitStatus().has_value(); }, timeout);
}

std::optional<int> Tmux::exitStatus() {
    const std::string status = readFile(statusFile_);
    if (status.empty() || status.back() != '\n') return std::nullopt;
    return std::stoi(status);
}

std::string Tmux::format(const std::string& text) { return trimmed(tmux({"display-message", "-p", text}).out); }

pid_t Tmux::programPid() {
    const std::string shell = format("#{pane_pid}");
    std::istringstream children(readFile("/proc/" + shell + "/task/" + shell + "/children"));
    pid_t pid = 0;
    if (!(children >> pid)) throw std::runtime_error("the pane runs no program");
    return pid;
}

void Tmux::resize(int width, int height) {
    tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

void Tmux::killPane() { tmux({"kill-pane"}); }

void Tmux::pipeOutput(const std::filesystem::path& file) {
    const CommandResult piped = tmux({"pipe-pane", "-O", "exec cat >>'" + file.string() + "'"});
    if (piped.status != 0) throw std::runtime_error("tmux pipe-pane failed: " + piped.err);
}

}  // namespace zeltran::test
