#include "stats/stats_numbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zeltran {

std::string fixedText(std::optional<double> value, int decimals) {
    if (!value || !std::isfinite(*value)) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    std::string shown = text;
    if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos) shown.erase(0, 1);
    return shown;
}

std::string pageLine(std::string line) {
    constexpr std::size_t width = 80;
    if (line.size() > width) line = line.substr(0, width - 3) + "...";
    return line;
}

std::vector<std::string> pageLines(std::string_view text) {
    constexpr std::size_t width = 80;
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
    }
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    for (std::string& l : lines) l = pageLine(std::move(l));
    return lines;
}

std::string counted(long long count, std::string_view noun) {
    return countText(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string countText(long long count) {
    // Built forwards: inserting into the digits meets GCC 12's false -Wrestrict.
    const std::string digits = std::to_string(count < 0 ? -count : count);
    std::string text = count < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace zeltran
