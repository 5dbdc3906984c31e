#pragma once
// The pure part of reading an answer: taking the one item from a typed
// line and checking it as a number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeltran {

// The one item of a typed line, or nothing when the line is bad (text
// after the item, such as a second answer after a comma).
std::optional<std::string> answerItem(std::string_view line);

enum class NumberStatus { ok, bad, overflow };

struct IntegerAnswer {
    NumberStatus status = NumberStatus::bad;
    std::int16_t value = 0;
};

struct RealAnswer {
    NumberStatus status = NumberStatus::bad;
    float value = 0;
};

// An item as a 16-bit integer: empty is 0, a fraction rounds halves to even.
IntegerAnswer integerAnswer(std::string_view item);
// An item as a single-precision real: empty is 0.
RealAnswer realAnswer(std::string_view item);

}  // namespace zeltran
