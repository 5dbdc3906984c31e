#pragma once
// The program's exit statuses, which every mode and the steps that decide
// one return.
namespace zeltran {

// 0 after the farewell, 1 for every other end of a run.
constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitBadArguments = 2;

}  // namespace zeltran
