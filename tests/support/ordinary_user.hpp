#pragma once
// Permission tests mean nothing to root, who may read and write anywhere:
// as root the check runs in a child process with the ids of "nobody".
#include <filesystem>
#include <functional>

namespace zeltran::test {

// Runs `check` as an ordinary user with `dir` (opened to every user) as the
// working folder; expectations failing inside it fail the calling test.
void asOrdinaryUser(const std::filesystem::path& dir, const std::function<void()>& check);

}  // namespace zeltran::test
