// The median wall time of a piece of work over a number of runs.
#pragma once
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace benchtiming {

using Clock = std::chrono::steady_clock;

// Seconds since a point taken with Clock::now().
inline double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The middle of a set of timings (the upper one of an even count).
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class F>
double MedianMs(int runs, F&& work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of two pieces of work timed in turns, so that a busy machine
// slows both alike.
template <class A, class B>
std::pair<double, double> MedianPairMs(int runs, A&& first, B&& second) {
    std::vector<double> a, b;
    for (int run = 0; run < runs; ++run) {
        a.push_back(MedianMs(1, first));
        b.push_back(MedianMs(1, second));
    }
    return {Median(a), Median(b)};
}

}  // namespace benchtiming
