#include "race/race_time.hpp"
#include "numbers/values.hpp"

#include <cstdint>

namespace zeltran {

SecFifths toSecFifths(MinSecFifths typed) {
    if (typed >= Decimal::fromInt(200)) return typed - Decimal::fromInt(80);
    if (typed >= Decimal::fromInt(100)) return typed - Decimal::fromInt(40);
    return typed;
}

Decimal secFifthsToSeconds(SecFifths time) {
    const Decimal w = Decimal::fromInt(time.floorToInt16());
    return w + (time - w) * 2;
}

SecFifths secondsToSecFifths(Decimal seconds) {
    const Decimal w = seconds.floor();
    return w + (seconds - w).half();
}

std::optional<int> wholeFifths(SecFifths time) {
    const Decimal w = time.floor();
    const Decimal digit = (time - w) * 10;
    if (!digit.isWhole()) return std::nullopt;
    const long long seconds = w.floorWhole();
    if (!fitsInt16(seconds)) return std::nullopt;
    return static_cast<int>(seconds * 5 + digit.floorWhole());
}

}  // namespace zeltran
