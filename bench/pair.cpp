/*
 * Times work and sums each iteration's baseline seconds and ratio, which finish() turns into
 * averaged counters.
 */
#include "pair.h"

#include <utility>

std::function<double()> bench::timed(std::function<void()> work)
{
    // The returned function owns work and runs it afresh on each call.
    return [work = std::move(work)] {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
}

double bench::Pair::measure(const std::function<double()> &program,
                            const std::function<double()> &baseline)
{
    double programTime, baselineTime;
    if (programFirst) {
        programTime = program();
        baselineTime = baseline();
    } else {
        baselineTime = baseline();
        programTime = program();
    }
    programFirst = !programFirst;
    state.SetIterationTime(programTime);
    baselineSum += baselineTime;
    // The mean of ratios, not the ratio of means: 2 s/1 s and 2 s/4 s give 1.25, not 0.8.
    ratioSum += programTime / baselineTime;
    return programTime;
}

void bench::Pair::finish(const std::string &baselineName)
{
    using benchmark::Counter;
    // Seconds to milliseconds; kAvgIterations divides the sum by the iteration count.
    state.counters[baselineName + "_ms"] = Counter(baselineSum * 1e3, Counter::kAvgIterations);
    state.counters["ratio"] = Counter(ratioSum, Counter::kAvgIterations);
}
