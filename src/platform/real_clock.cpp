#include "platform/real_clock.hpp"

#include <time.h>

namespace zeltran {

std::int64_t RealClock::nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000) * speed_;
}

}  // namespace zeltran
