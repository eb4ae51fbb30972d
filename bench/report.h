#pragma once

// The console report of every run, and at the end each figure as a ratio to its baseline with
// its target, and the growth table.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the median of each benchmark's time and counters, their lowest and highest over the
// repetitions, and why any run failed, for the summary. Colours only a terminal's output.
class Reporter : public benchmark::ConsoleReporter
{
public:
    Reporter();

    struct Median
    {
        double seconds = 0;
        std::map<std::string, double> counters, lowest, highest;

        // The counter's value, 0 if the benchmark did not set it.
        double operator[](const std::string &name) const;
    };

    void ReportRuns(const std::vector<Run> &runs) override;

    // The medians of the benchmark "name" or "name/argument"; null if it has none.
    const Median *at(const std::string &name) const;
    // Why the benchmark has no medians.
    std::string failure(const std::string &name) const;

private:
    std::map<std::string, Median> medians;
    std::map<std::string, std::string> failures;
};

void printSummary(const Reporter &reporter);

} // namespace bench
