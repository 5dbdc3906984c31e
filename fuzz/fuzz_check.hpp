#pragma once
// A property the fuzz target checks: when it fails, abort, so the fuzzer
// keeps the input that broke it.
#include <cstdlib>

namespace zeltran::fuzz {

inline void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace zeltran::fuzz
