#pragma once
// The one base of everything the program throws: a catch of Fault misses
// none of them, and what() is the message where a fault has one. A run's
// ends that are no failure (the terminal lost, a signal) are Faults too, so
// a broad catch takes them first.
#include <stdexcept>

namespace zeltran {

struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace zeltran
