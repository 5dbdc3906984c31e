#include "platform/test_time.hpp"

#ifdef ZELTRAN_TEST_SEAMS
#include <cstdlib>
#include <optional>
#include <string>
#endif

namespace zeltran {

#ifdef ZELTRAN_TEST_SEAMS
namespace {

// A whole number from `min` to `max`, or nothing.
std::optional<std::int64_t> variable(const char* name, std::int64_t min, std::int64_t max) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (*end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace

std::int64_t pauseDivisor() { return variable("ZELTRAN_TEST_PAUSE_DIVISOR", 1, 1000).value_or(1); }

std::chrono::milliseconds printServiceWait(std::chrono::milliseconds normal) {
    const auto ms = variable("ZELTRAN_TEST_PRINT_WAIT_MS", 1, 3'600'000);
    return ms ? std::chrono::milliseconds(*ms) : normal;
}

std::chrono::milliseconds printFollowWait(std::chrono::milliseconds normal) {
    const auto ms = variable("ZELTRAN_TEST_PRINT_FOLLOW_MS", 1, 3'600'000);
    return ms ? std::chrono::milliseconds(*ms) : normal;
}
#else
std::int64_t pauseDivisor() { return 1; }

std::chrono::milliseconds printServiceWait(std::chrono::milliseconds normal) { return normal; }

std::chrono::milliseconds printFollowWait(std::chrono::milliseconds normal) { return normal; }
#endif

}  // namespace zeltran
