#pragma once
// A value, or the problem why there is none: what a step that can fail
// without throwing hands back, in place of an out-parameter or a result
// with a problem beside it. (std::expected is a later C++.)
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zeltran {

// The problem alone, so that a problem never passes for a value of the
// same type: `return failed("...")`.
template <typename E>
struct Failure {
    E problem;
};

template <typename E>
Failure<E> failed(E problem) {
    return {std::move(problem)};
}

template <typename T, typename E = std::string>
class Outcome {
public:
    // Implicit both: `return value;` and `return failed(...);`.
    Outcome(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    template <typename U>
    Outcome(Failure<U> failure) : held_(std::in_place_index<1>, std::move(failure.problem)) {}

    bool ok() const { return held_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& operator*() & { return std::get<0>(held_); }
    const T& operator*() const& { return std::get<0>(held_); }
    T&& operator*() && { return std::get<0>(std::move(held_)); }
    T* operator->() { return &std::get<0>(held_); }
    const T* operator->() const { return &std::get<0>(held_); }

    // The problem; nothing when ok().
    std::optional<E> problem() const {
        if (const E* held = std::get_if<1>(&held_)) return *held;
        return std::nullopt;
    }

private:
    std::variant<T, E> held_;
};

}  // namespace zeltran
