#pragma once
// The failures of the rating arithmetic and of the date conversion.
#include <stdexcept>

namespace zeltran {

struct ArithmeticFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct InvalidDate : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace zeltran
