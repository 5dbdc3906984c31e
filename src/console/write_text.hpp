#pragma once
// Where a mode without a terminal writes its text: standard output or
// standard error in the program, a string in a test.
#include <functional>
#include <string_view>

namespace zeltran {

using WriteText = std::function<void(std::string_view)>;

}  // namespace zeltran
