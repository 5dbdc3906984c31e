#include "numbers/values.hpp"

#include <cfloat>
#include <cmath>

#include "numbers/faults.hpp"

namespace zeltran {

std::int16_t wrap16(long long value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(value)));
}

float toSingle(double value) {
    if (std::isnan(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) throw ArithmeticFault("Overflow");
    return static_cast<float>(value);
}

}  // namespace zeltran
