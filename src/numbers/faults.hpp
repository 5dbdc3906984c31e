#pragma once
// The failures of the rating arithmetic, of the date conversion and of a
// decimal literal.
#include "numbers/fault.hpp"

namespace zeltran {

struct ArithmeticFault : Fault {
    using Fault::Fault;
};

struct InvalidDate : Fault {
    using Fault::Fault;
};

// Text that Decimal::parse does not take as a literal.
struct NotADecimal : Fault {
    using Fault::Fault;
};

}  // namespace zeltran
