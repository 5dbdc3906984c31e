#pragma once
// The Wilson score interval of a proportion: unlike the plain one it stays
// inside 0..1 and widens honestly when the count is small.
namespace zeltran {

struct Interval {
    double low = 0;
    double high = 0;
};

// 95% (z = 1.96) for `hits` of `trials`; trials must be above 0.
Interval wilsonInterval(int hits, int trials, double z = 1.96);

}  // namespace zeltran
