#pragma once
// Rows of comma-separated values as RFC 4180 writes them.
#include <string>
#include <string_view>
#include <vector>

namespace zeltran {

// The field as it stands, or in double quotes (each quote doubled) when it
// holds a comma, a quote or a line end.
std::string csvField(std::string_view text);

// The fields joined by commas, ending in CR LF.
std::string csvRow(const std::vector<std::string>& fields);

}  // namespace zeltran
