#pragma once

// The console report of every run, and at the end each figure as a ratio to its baseline with
// its target, and the growth table.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the median of each benchmark's time and counters for the summary.
class Reporter : public benchmark::ConsoleReporter
{
public:
    struct Median
    {
        double milliseconds = 0;
        std::map<std::string, double> counters;

        // The counter's value, 0 if the benchmark did not set it.
        double operator[](const std::string &name) const;
    };

    void ReportRuns(const std::vector<Run> &runs) override;

    // The medians of the benchmark "name" or "name/argument"; all 0 if it did not run.
    const Median &at(const std::string &name) const;

private:
    std::map<std::string, Median> medians;
};

void printSummary(const Reporter &reporter);

} // namespace bench
