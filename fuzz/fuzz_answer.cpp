// The answer reader: one item per line, and the two number readings of it
// agree with each other.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"
#include "numbers/answer.hpp"

using namespace zeltran;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

using zeltran::fuzz::check;

void checkItem(std::string_view line) {
    const auto item = answerItem(line);
    if (!item) return;
    check(item->size() <= line.size());
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first])) ++first;
    if (first < line.size() && line[first] == '"') {
        check(item->find('"') == std::string::npos);
    } else {
        // Unquoted: no comma, no blanks at either end, and a part of the line as typed.
        check(item->find(',') == std::string::npos);
        check(item->empty() || (!isBlank(item->front()) && !isBlank(item->back())));
        check(line.substr(first, item->size()) == *item);
    }
}

void checkNumbers(std::string_view item) {
    const IntegerAnswer whole = integerAnswer(item);
    const RealAnswer real = realAnswer(item);
    // Both accept the same written forms.
    check((whole.status == NumberStatus::bad) == (real.status == NumberStatus::bad));
    if (real.status == NumberStatus::ok) check(std::isfinite(real.value));
    if (whole.status == NumberStatus::ok) {
        check(real.status == NumberStatus::ok);
        // Within a half of the typed value, which the single holds to 1/256 here.
        check(std::fabs(static_cast<double>(real.value) - whole.value) <= 0.5 + 1.0 / 256);
    }
    if (whole.status == NumberStatus::overflow && real.status == NumberStatus::ok) {
        check(std::fabs(real.value) >= 32767.5f - 1.0f / 256);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkItem(text);
    checkNumbers(text);
    return 0;
}
