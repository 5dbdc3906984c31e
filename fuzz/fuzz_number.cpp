// numberValue: always a finite single; the same as the answer reader for a
// text that is one number; leading blanks and trailing rubbish change nothing.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "numbers/answer.hpp"
#include "numbers/conversions.hpp"

using namespace zeltran;

namespace {

using zeltran::fuzz::check;

bool same(float a, float b) { return a == b || (a == 0 && b == 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float value = numberValue(text);
    check(std::isfinite(value) && std::fabs(value) <= FLT_MAX);

    check(same(numberValue("  " + std::string(text)), value));
    const RealAnswer answer = realAnswer(text);
    if (!text.empty() && answer.status == NumberStatus::ok) {
        check(same(value, answer.value));
        check(same(numberValue(std::string(text) + "x"), value));
    }
    if (answer.status == NumberStatus::overflow) check(std::fabs(value) == FLT_MAX);
    return 0;
}
