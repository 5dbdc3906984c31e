#pragma once
#include "console/devices.hpp"

namespace zeltran {

// Monotonic milliseconds: pauses are not moved by changes of the wall clock.
class RealClock : public Clock {
public:
    std::int64_t nowMs() override;
};

}  // namespace zeltran
