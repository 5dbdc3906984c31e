#include "race/figure_text.hpp"

#include "numbers/using_format.hpp"

namespace zeltran {

std::string figureText(std::string_view format, double value) {
    const std::string shown = formatUsing(format, value);
    const std::size_t first = shown.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string text = shown.substr(first, shown.find_last_not_of(' ') - first + 1);
    if (text.starts_with('%')) text.erase(0, 1);
    return text;
}

std::string avgClassText(float avgClass) { return figureText("+#.#", avgClass); }

}  // namespace zeltran
