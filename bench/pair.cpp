/*
 * Times a program against its baseline: timed() wraps work so that calling it yields seconds,
 * measure() runs both sides once and keeps the smallest time of each, and finish() turns those
 * into counters, so it needs at least one measure() before it.
 */
#include "pair.h"

#include <algorithm>
#include <utility>

std::function<double()> bench::timed(std::function<void()> work)
{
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
    // Swapped only after both have run, so over an even number of calls each side goes first
    // equally often.
    programFirst = !programFirst;
    state.SetIterationTime(programTime);
    programFastest = std::min(programFastest, programTime);
    baselineFastest = std::min(baselineFastest, baselineTime);
    return programTime;
}

void bench::Pair::finish(const std::string &baselineName)
{
    state.counters["ms"] = programFastest * 1e3;
    state.counters[baselineName + "_ms"] = baselineFastest * 1e3;
    state.counters["ratio"] = programFastest / baselineFastest;
}
