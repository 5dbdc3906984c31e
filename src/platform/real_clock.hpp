#pragma once
#include <cstdint>

#include "console/devices.hpp"
#include "platform/test_time.hpp"

namespace zeltran {

// Monotonic milliseconds: pauses are not moved by changes of the wall clock.
// A test build's clock may run `speed` times as fast (see test_time.hpp).
class RealClock : public Clock {
public:
    explicit RealClock(std::int64_t speed = pauseDivisor()) : speed_(speed) {}
    std::int64_t nowMs() override;
    // The real milliseconds in `clockMs` of this clock, rounded up.
    std::int64_t realMs(std::int64_t clockMs) const { return (clockMs + speed_ - 1) / speed_; }

private:
    std::int64_t speed_;
};

}  // namespace zeltran
