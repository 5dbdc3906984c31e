// peak_run FILE PROGRAM [ARG...]: runs PROGRAM with the standard streams
// and environment it is given, and writes to FILE "MILLISECONDS PEAK_KB
// STATUS": the wall time from spawn to exit, the peak resident memory
// (ru_maxrss) and the exit status. Exits 0 when PROGRAM could be run.
//
// A child's ru_maxrss counts the memory of the process it was spawned from
// until its exec, so a child of the Python harness would show the
// harness's size: spawned from this small program, it shows its own.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: peak_run FILE PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const double start = nowMs();
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ); error != 0) {
        std::fprintf(stderr, "peak_run: %s: %s\n", argv[2], std::strerror(error));
        return 127;
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("peak_run: wait4");
            return 1;
        }
    }
    const double elapsed = nowMs() - start;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr || std::fprintf(out, "%.3f %ld %d\n", elapsed, usage.ru_maxrss, code) < 0 ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "peak_run: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
