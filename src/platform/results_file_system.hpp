#pragma once
// Results files in the file system: each report appended in one piece.
#include <chrono>
#include <functional>

#include "console/devices.hpp"

namespace zeltran {

class ResultsFileSystem : public ResultsFiles {
public:
    // Saves to one file from several runs take turns: each holds the file
    // locked for its whole append, and waits at most `lockWait` for it.
    explicit ResultsFileSystem(std::chrono::milliseconds lockWait = std::chrono::seconds(5)) : lockWait_(lockWait) {}

    // While a save waits for the lock, `signalled` runs as soon as `wakeFd`
    // turns readable (a signal came): it takes what the pipe holds, and
    // throws to end the run there, with nothing saved and no fault, or
    // returns to go on waiting.
    void onSignal(int wakeFd, std::function<void()> signalled) {
        wakeFd_ = wakeFd;
        signalled_ = std::move(signalled);
    }

    // The name goes to the file system as it is, relative to the working
    // directory, but for a leading "~/", which stands for $HOME. A failed append cuts the file back to its old length,
    // and takes away a file that it created.
    void append(const std::string& name, std::string_view bytes) override;
    // The file's end is read under the same lock as the append.
    bool appendUnlessAtEnd(const std::string& name, std::string_view bytes) override;

private:
    bool save(const std::string& name, std::string_view bytes, bool unlessAtEnd);
    bool waitForLock(int fd);

    std::chrono::milliseconds lockWait_;
    int wakeFd_ = -1;
    std::function<void()> signalled_;
};

// The fault code for an errno value of opening, writing or syncing a file.
FaultCode resultsFileFaultCode(int error);

}  // namespace zeltran
