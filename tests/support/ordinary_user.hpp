#pragma once
// Permission tests mean nothing to root, who may read and write anywhere:
// as root the check runs in a child process with the ids of "nobody".
#include <filesystem>
#include <functional>

namespace zeltran::test {

// Runs `check` as an ordinary user with `dir` (opened to every user) as the
// working folder; expectations failing inside it fail the calling test.
void asOrdinaryUser(const std::filesystem::path& dir, const std::function<void()>& check);

// A program an ordinary user can start: as root, a link to `program` (a
// copy across file systems) in `dir`, for the build may be in a folder only
// its owner may enter; as anyone else the program itself.
std::filesystem::path runnableByOrdinaryUser(const std::filesystem::path& program, const std::filesystem::path& dir);

}  // namespace zeltran::test
