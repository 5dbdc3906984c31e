// The test builds' time seam: the variables it reads, and the real clock
// that runs faster by the divisor without ever waiting zero milliseconds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/real_clock.hpp"
#include "platform/test_time.hpp"

namespace zeltran {
namespace {

// Sets a variable for one case, and restores it after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

#ifdef ZELTRAN_TEST_SEAMS
TEST(TestTime, TheVariablesAreReadOnlyAsWholeNumbersInRange) {
    const struct {
        std::optional<std::string> text;
        std::int64_t divisor;
        long long waitMs;
    } cases[] = {
        {std::nullopt, 1, 5000}, {"", 1, 5000},     {"20", 20, 20},          {"1", 1, 1},
        {"1000", 1000, 1000},    {"1001", 1, 1001}, {"0", 1, 5000},          {"-3", 1, 5000},
        {"2x", 1, 5000},         {"x", 1, 5000},    {"3600000", 1, 3600000}, {"3600001", 1, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(unset)"));
        const ScopedVariable divisor("ZELTRAN_TEST_PAUSE_DIVISOR", c.text);
        const ScopedVariable wait("ZELTRAN_TEST_PRINT_WAIT_MS", c.text);
        const ScopedVariable follow("ZELTRAN_TEST_PRINT_FOLLOW_MS", c.text);
        EXPECT_EQ(pauseDivisor(), c.divisor);
        EXPECT_EQ(printServiceWait(std::chrono::seconds(5)).count(), c.waitMs);
        EXPECT_EQ(printFollowWait(std::chrono::seconds(5)).count(), c.waitMs);
    }
}
#else
TEST(TestTime, OtherBuildsReadNoVariable) {
    const ScopedVariable divisor("ZELTRAN_TEST_PAUSE_DIVISOR", "20");
    const ScopedVariable wait("ZELTRAN_TEST_PRINT_WAIT_MS", "20");
    const ScopedVariable follow("ZELTRAN_TEST_PRINT_FOLLOW_MS", "20");
    EXPECT_EQ(pauseDivisor(), 1);
    EXPECT_EQ(printServiceWait(std::chrono::seconds(5)), std::chrono::seconds(5));
    EXPECT_EQ(printFollowWait(std::chrono::seconds(5)), std::chrono::seconds(5));
}
#endif

// A wait shorter than one real millisecond still waits one: a timeout of
// zero would turn the end of every pause into a spin.
TEST(TestTime, TheFastClocksRealWaitsRoundUp) {
    const struct {
        std::int64_t speed, clockMs, realMs;
    } cases[] = {
        {1, 1, 1}, {1, 1500, 1500}, {20, 1, 1}, {20, 19, 1}, {20, 20, 1}, {20, 21, 2}, {20, 2000, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.clockMs);
        EXPECT_EQ(RealClock(c.speed).realMs(c.clockMs), c.realMs);
    }
}

}  // namespace
}  // namespace zeltran
