#pragma once
// The product's name and version. The version is project(VERSION) in
// CMakeLists.txt.
#include <string_view>

namespace zeltran {

inline constexpr std::string_view productName = "ZELTRAN Thoroughbred Handicapper";
inline constexpr std::string_view productVersion = ZELTRAN_VERSION;

}  // namespace zeltran
