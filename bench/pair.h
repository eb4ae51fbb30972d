#pragma once

// Each iteration measures the program and its baseline back to back, in alternating order, and
// the figure is the ratio of the fastest of each: drift in the machine's speed falls on both
// sides alike, and another process's load, which only ever adds time, falls on neither.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

// A function that runs `work` and returns how long it took, in seconds.
std::function<double()> timed(std::function<void()> work);

// Measures a program and its baseline back to back, the order swapped on every call; the
// program's seconds are the iteration's time. The fastest of each become counters in finish().
class Pair
{
public:
    explicit Pair(benchmark::State &state) : state(state) { }

    // Each function returns the seconds it measured; returns the program's.
    double measure(const std::function<double()> &program, const std::function<double()> &baseline);

    // Sets the counters "ms", the program's fastest time, "<baselineName>_ms", the baseline's,
    // and "ratio", the one over the other.
    void finish(const std::string &baselineName);

private:
    benchmark::State &state;
    bool programFirst = true;
    double programFastest = std::numeric_limits<double>::infinity();
    double baselineFastest = std::numeric_limits<double>::infinity();
};

} // namespace bench
