#pragma once
// Drives the real binary: a plain run to its end, and a private tmux
// server whose one pane holds a program, to type into and to read.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zeltran::test {

struct CommandResult {
    int status;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Runs `argv` (no shell) with standard input from `input` and waits for it.
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input = "/dev/null");

// The pane's process, read from /proc.
struct ProcessUsage {
    long long cpuTicks;  // user + system time
    long long voluntarySwitches;
    long long involuntarySwitches;
};
std::optional<ProcessUsage> processUsage(pid_t pid);
// Exited (or a zombie nobody has reaped yet).
bool processGone(pid_t pid);
// Blocked in a wait that a signal can break (state S), not running.
bool processAsleep(pid_t pid);

// Asks `done` every `interval` until it holds (true) or `timeout` has
// passed (false).
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(10));

// The time seam. Every pane's program runs with its timed pauses cut to
// 1/pauseDivisor of their length, so a test does not sit through them (a
// build without the seam ignores the variable and runs at real speed).
// Text that stands only during a pause stands that much shorter: wait for
// what stays on the screen, or give the program a smaller divisor in its
// command's environment. A test where a pause is the behaviour it checks
// runs at realPauses, and one that needs the print service's wait longer
// or shorter than its 5 seconds sets printWait(...):
//   Tmux tmux({"env", realPauses, "LC_ALL=C.UTF-8", ZELTRAN_BINARY}, dir);
inline constexpr int pauseDivisor = 20;
inline std::string pausesDividedBy(int divisor) { return "ZELTRAN_TEST_PAUSE_DIVISOR=" + std::to_string(divisor); }
inline const std::string realPauses = pausesDividedBy(1);
inline std::string printWait(std::chrono::milliseconds wait) {
    return "ZELTRAN_TEST_PRINT_WAIT_MS=" + std::to_string(wait.count());
}
// How long the program follows a job the print service took (3 seconds).
inline std::string printFollow(std::chrono::milliseconds wait) {
    return "ZELTRAN_TEST_PRINT_FOLLOW_MS=" + std::to_string(wait.count());
}

// A pane's command whose shell waits for Enter before it runs `script`
// with `command` as its arguments, so that the pipe of pipeOutput that
// records the program's bytes is in place before its first one.
std::vector<std::string> afterEnter(const std::string& script, const std::vector<std::string>& command);

class Tmux {
public:
    // Generous: a loaded machine running sanitized binaries in parallel is slow.
    static constexpr std::chrono::milliseconds defaultTimeout{45000};

    static bool available();

    // A new server on its own socket with one pane of width x height
    // running `command` in `workDir`. The pane stays when the program ends,
    // so its last screen can be read. A small shell between the pane and
    // the program records the exit status: tmux 3.3 now and then loses
    // #{pane_dead_status}. The shell outlives a hang-up or Ctrl-C: were it
    // to die while the program is still ending, the kernel would continue
    // the orphaned group and cancel the stop a sanitizer's exit-time leak
    // check waits for, leaving that check spinning.
    Tmux(const std::vector<std::string>& command, const std::filesystem::path& workDir, int width = 80,
         int height = 25);
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    // Literal text, no Enter.
    void type(const std::string& text);
    // Bytes as they are, valid characters or not, in one piece.
    void typeBytes(const std::string& bytes);
    // tmux key names: "Enter", "C-c", "BSpace", ...
    void press(const std::string& key);
    // The text and Enter.
    void answer(const std::string& text);

    // The visible pane, one line per row.
    std::string screen();
    // The pane's scrolled-off lines and then the visible ones. Read what a
    // program left behind here: when it ends, tmux scrolls the pane up a
    // row for its dead-pane line.
    std::string history();
    // The visible pane and the cursor (from 0) in one request, when the
    // cursor stood still under the capture.
    struct View {
        int cursorX;
        int cursorY;
        std::string screen;
    };
    std::optional<View> steadyView();
    // The pane with its colours and attributes as escape sequences.
    std::string screenWithAttributes();
    // The same of history().
    std::string historyWithAttributes();
    // Polls the pane until `text` is on it; false after the timeout.
    // Blanks at the end of `text` do not count: captures drop them.
    bool waitForText(const std::string& text, std::chrono::milliseconds timeout = defaultTimeout);
    // Until the program has ended and its status is known.
    bool waitForExit(std::chrono::milliseconds timeout = defaultTimeout);
    // The exit status, or 128 + the signal that ended it.
    std::optional<int> exitStatus();

    // A tmux format for the pane, such as "#{alternate_on}".
    std::string format(const std::string& text);
    // The program's process while it runs.
    pid_t programPid();
    void resize(int width, int height);
    // From now on every byte the pane's program writes is appended to `file`.
    void pipeOutput(const std::filesystem::path& file);
    void killPane();
    // Whether requests still go through the control client: a client that
    // stopped answering has been given up for tmux commands of their own.
    bool controlled() const { return control_ != nullptr; }

private:
    // One request to the server: through the control client when it is
    // up, else through a tmux command of its own.
    CommandResult tmux(std::vector<std::string> args);
    CommandResult spawnTmux(std::vector<std::string> args);

    // A control-mode client on the server: a request is a line on a pipe
    // instead of a process to start, which was most of a poll's time.
    class Control;
    std::unique_ptr<Control> control_;

    std::filesystem::path configDir_;
    std::string socket_;
    std::filesystem::path statusFile_;
    pid_t session_ = 0;  // the pane's shell leads the session of everything it starts
};

}  // namespace zeltran::test
