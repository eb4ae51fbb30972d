#include "bench/report.h"

#include "bench/scene.h"
#include "bench/targets.h"

#include <cstdio>

namespace {

// A target of 0: the figure is shown for comparison only.
void printRatio(const std::string &what, double value, double base, const char *unit, double ratio,
                double target)
{
    std::printf("  %-32s %9.2f %-2s vs %9.2f %-2s %6.2f x", what.c_str(), value, unit, base, unit,
                ratio);
    if (target > 0)
        std::printf("   target <= %.2f x   %s", target, ratio <= target ? "holds" : "MISSED");
    std::printf("\n");
}

} // namespace

double bench::Reporter::Median::operator[](const std::string &name) const
{
    const auto found = counters.find(name);
    return found != counters.end() ? found->second : 0;
}

void bench::Reporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.aggregate_name != "median")
            continue;
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        Median &median = medians[name];
        median.milliseconds = run.GetAdjustedRealTime();
        for (const auto &[counter, value] : run.counters)
            median.counters[counter] = value.value;
    }
}

const bench::Reporter::Median &bench::Reporter::at(const std::string &name) const
{
    static const Median none;
    const auto found = medians.find(name);
    return found != medians.end() ? found->second : none;
}

void bench::printSummary(const Reporter &r)
{
    const std::string largest = std::to_string(LargestSide);
    std::printf("\nRatios, medians of this run:\n");
    for (int side : DrawSides) {
        const Reporter::Median &m = r.at("draw/" + std::to_string(side));
        printRatio("draw " + std::to_string(side) + " vs floor", m.milliseconds, m["floor_ms"],
                   "ms", m["ratio"], DrawTarget);
    }
    for (int side : NaiveSides) {
        const Reporter::Median &m = r.at("naive/" + std::to_string(side));
        printRatio("row by row " + std::to_string(side) + " vs draw", m.milliseconds, m["draw_ms"],
                   "ms", m["ratio"], 0);
    }
    const Reporter::Median &rows = r.at("rows");
    printRatio("rows " + largest + " vs memory speed", rows.milliseconds, rows["memory_ms"], "ms",
               rows["ratio"], RowsTarget);
    const Reporter::Median &memory = r.at("memory/" + largest);
    printRatio("memory " + largest + " vs floor", memory["peak_MB"], memory["floor_MB"], "MB",
               memory["ratio"], MemoryTarget);
    const Reporter::Median &startup = r.at("startup");
    printRatio("start-up vs bare window", startup.milliseconds, startup["bare_ms"], "ms",
               startup["ratio"], StartupTarget);
    printRatio("start-up vs window with a label", startup.milliseconds,
               startup.milliseconds / startup["ratio_text"], "ms", startup["ratio_text"], 0);

    std::printf("\nScale: the draw's time, and how far the peak memory rises in it, per "
                "character:\n");
    std::printf("  %6s %12s %10s %9s %11s %9s\n", "side", "characters", "draw ms", "ns/char",
                "memory MB", "B/char");
    for (int side : ScaleSides) {
        const double chars = static_cast<double>(bench::characters(side));
        const double ms = r.at("draw/" + std::to_string(side)).milliseconds;
        const double mb = r.at("memory/" + std::to_string(side))["growth_MB"];
        std::printf("  %6d %12.0f %10.2f %9.2f %11.1f %9.2f\n", side, chars, ms, ms * 1e6 / chars,
                    mb, mb * 1e6 / chars);
    }
}
