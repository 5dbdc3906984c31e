#pragma once
// The three tuning values, read once at start-up from ZELTRAN.CFG.
#include <cstdint>

namespace zeltran {

class Console;

struct Settings {
    float sprintFactor = 100;
    float routeFactor = 100;
    float pauseValue = 3;
    // -1 or below: results not shown; 0: until a key; n: n seconds.
    std::int16_t displayPause = 3;
};

Settings loadSettings(Console& console);

}  // namespace zeltran
