#include "console/values.hpp"

#include <cfloat>
#include <cmath>

#include "console/faults.hpp"

namespace zeltran {

std::int16_t wrap16(long long value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(value)));
}

std::int16_t roundToInt16(double value) {
    if (!std::isfinite(value)) throw ArithmeticFault("Overflow");
    const double r = std::nearbyint(value);  // default mode: halves to even
    if (r < -32768.0 || r > 32767.0) throw ArithmeticFault("Overflow");
    return static_cast<std::int16_t>(r);
}

std::int16_t floorToInt16(double value) {
    if (!std::isfinite(value)) throw ArithmeticFault("Overflow");
    const double r = std::floor(value);
    if (r < -32768.0 || r > 32767.0) throw ArithmeticFault("Overflow");
    return static_cast<std::int16_t>(r);
}

float toSingle(double value) {
    if (std::isnan(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) throw ArithmeticFault("Overflow");
    return static_cast<float>(value);
}

}  // namespace zeltran
