#include "numbers/outcome.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace zeltran {
namespace {

Outcome<int> half(int n) {
    if (n % 2 != 0) return failed(std::to_string(n) + " is odd");
    return n / 2;
}

TEST(Outcome, HoldsTheValueOrTheProblem) {
    const Outcome<int> even = half(8);
    ASSERT_TRUE(even);
    EXPECT_EQ(*even, 4);
    EXPECT_EQ(even.problem(), std::nullopt);

    const Outcome<int> odd = half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.problem(), "7 is odd");
}

// A text value and a text problem never pass for each other.
TEST(Outcome, AProblemOfTheValuesTypeIsStillAProblem) {
    const Outcome<std::string> value = std::string("line 3");
    const Outcome<std::string> problem = failed(std::string("line 3"));
    EXPECT_TRUE(value);
    EXPECT_FALSE(problem);
    EXPECT_EQ(problem.problem(), "line 3");
}

// A value that can only be moved moves out, and a problem may be of any type.
TEST(Outcome, MovesItsValueOutAndTakesAProblemOfItsOwnType) {
    struct Where {
        int line;
    };
    Outcome<std::unique_ptr<int>, Where> held = std::make_unique<int>(5);
    ASSERT_TRUE(held);
    const std::unique_ptr<int> taken = std::move(*held);
    EXPECT_EQ(*taken, 5);
    const Outcome<std::unique_ptr<int>, Where> refused = failed(Where{12});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.problem()->line, 12);
}

}  // namespace
}  // namespace zeltran
