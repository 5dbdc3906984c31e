#pragma once
// The time seam of the test builds (ZELTRAN_TEST_SEAMS): the tests of the
// real binary shorten its waits through the environment, so that they do
// not sit through pauses they do not measure. Every other build reads no
// variable and keeps the real times.
#include <chrono>
#include <cstdint>

namespace zeltran {

// ZELTRAN_TEST_PAUSE_DIVISOR=N (1 to 1000): the program's clock runs N
// times as fast, so every timed pause lasts 1/N of its length. Else 1.
std::int64_t pauseDivisor();

// ZELTRAN_TEST_PRINT_WAIT_MS=M: how long the print service may stay
// silent, in real milliseconds. Else `normal`.
std::chrono::milliseconds printServiceWait(std::chrono::milliseconds normal);

// ZELTRAN_TEST_PRINT_FOLLOW_MS=M: how long a job the print service took
// is followed, in real milliseconds. Else `normal`.
std::chrono::milliseconds printFollowWait(std::chrono::milliseconds normal);

}  // namespace zeltran
