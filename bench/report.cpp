/*
 * Collects benchmark results as they are reported and prints them as comparisons. ReportRuns()
 * passes the runs on to the console and files their median, min and max aggregates by benchmark
 * name; printSummary(), called after the runs, looks those names up through Summary, so a name
 * there must match the registered one. Most of its lines judge a ratio against a target. A table
 * of cost per character follows, then memory at rest, which is judged by a difference in MB
 * instead.
 */
#include "report.h"

#include "scene.h"
#include "targets.h"

#include <cstdio>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

using Median = bench::Reporter::Median;

// How a time is shown: seconds times `perSecond` give the unit, so 0.0025 s is 2.5 ms or 2500 us.
struct Unit
{
    const char *name;
    double perSecond;
};
constexpr Unit Milliseconds {"ms", 1e3};
constexpr Unit Microseconds {"us", 1e6};

constexpr double NoTarget = 0;

std::string spreadText(double low, double high)
{
    char text[40];
    std::snprintf(text, sizeof text, "(%.3g to %.3g)", low, high);
    return text;
}

class Summary
{
public:
    explicit Summary(const bench::Reporter &reporter) : reporter(reporter) { }

    // The benchmark's time against the baseline time its Pair kept, and their ratio.
    void time(const std::string &what, const std::string &benchmark, const std::string &baseline,
              Unit unit, double target) const
    {
        // The counters hold milliseconds, hence the division by 1e3 before the unit is applied.
        // The ratio is read from its own counter, not computed from the two times: it is the
        // median of the repetitions' ratios, so it can differ slightly from the quotient of the
        // printed medians.
        line(what, benchmark, target, "ratio", [&](const Median &m) {
            return Figures {m["ms"] / 1e3 * unit.perSecond,
                            m[baseline + "_ms"] / 1e3 * unit.perSecond, unit.name, m["ratio"]};
        });
    }

    // A figure, its baseline and their ratio as the benchmark's counters hold them.
    void counters(const std::string &what, const std::string &benchmark, const std::string &value,
                  const std::string &baseline, const std::string &ratio, const char *unit,
                  double target) const
    {
        line(what, benchmark, target, ratio, [&](const Median &m) {
            return Figures {m[value], m[baseline], unit, m[ratio]};
        });
    }

    const Median *at(const std::string &benchmark) const { return reporter.at(benchmark); }

private:
    struct Figures
    {
        double value, base;
        const char *unit;
        double ratio;
    };

    void line(const std::string &what, const std::string &benchmark, double target,
              const std::string &ratio, const std::function<Figures(const Median &)> &figures) const
    {
        std::printf("  %-50s", what.c_str());
        const Median *m = reporter.at(benchmark);
        // A benchmark left out of the run has no entry. With a target it counts as MISSED, so it
        // cannot drop out unnoticed.
        if (!m) {
            std::printf(" not measured: %s%s\n", reporter.failure(benchmark).c_str(),
                        target != NoTarget ? "   MISSED" : "");
            return;
        }
        const Figures f = figures(*m);
        // The ratio's spread over the repetitions: a difference smaller than it is no figure.
        const auto low = m->lowest.find(ratio), high = m->highest.find(ratio);
        // Empty unless the run also reported min and max aggregates. The library does not compute
        // these by default, so the benchmarks have to add them under those names.
        const std::string spread = low != m->lowest.end() && high != m->highest.end()
            ? spreadText(low->second, high->second)
            : "";
        std::printf(" %10.2f %-2s vs %10.2f %-2s %7.3g x %-15s", f.value, f.unit, f.base, f.unit,
                    f.ratio, spread.c_str());
        // The verdict uses the unrounded ratio: 1.204 is printed as 1.2 and still misses a target
        // of 1.20.
        if (target != NoTarget)
            std::printf("   target <= %.2f x   %s", target, f.ratio <= target ? "holds" : "MISSED");
        std::printf("\n");
    }

    const bench::Reporter &reporter;
};

} // namespace

bench::Reporter::Reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
{
}

double bench::Reporter::Median::operator[](const std::string &name) const
{
    const auto found = counters.find(name);
    return found != counters.end() ? found->second : 0;
}

void bench::Reporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // Only the function and its argument form the key. The library's full name can also carry
        // parts such as the iterations or manual_time, and with those a lookup of "draw/100" would
        // find nothing.
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        if (run.error_occurred)
            failures[name] = run.error_message;
        Median &median = medians[name];
        // Chosen by the aggregate's name. Single repetitions and other aggregates, such as mean or
        // stddev, leave it unset and are skipped; min and max fill in only counters, not
        // `seconds`.
        std::map<std::string, double> *kept = nullptr;
        if (run.aggregate_name == "median") {
            // The adjusted time is per iteration and in the run's own unit; dividing by that
            // unit's count per second gives seconds whatever unit the benchmark chose, as 250 ms /
            // 1000 is 0.25.
            median.seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            kept = &median.counters;
        } else if (run.aggregate_name == "min") {
            kept = &median.lowest;
        } else if (run.aggregate_name == "max") {
            kept = &median.highest;
        } else {
            continue;
        }
        for (const auto &[counter, value] : run.counters)
            (*kept)[counter] = value.value;
    }
}

const bench::Reporter::Median *bench::Reporter::at(const std::string &name) const
{
    const auto found = medians.find(name);
    return found != medians.end() ? &found->second : nullptr;
}

std::string bench::Reporter::failure(const std::string &name) const
{
    const auto found = failures.find(name);
    return found != failures.end() ? found->second : "did not run";
}

void bench::printSummary(const Reporter &reporter)
{
    const Summary s(reporter);
    const std::string largest = std::to_string(LargestSide);
    const std::string small = std::to_string(SmallSide);
    const std::string scaled = largest + " vs " + small;

    std::printf("\nRatios, medians of this run, and in brackets their lowest and highest over "
                "its repetitions:\n");
    // Only the largest side is held to the target; the smaller ones show how the ratio moves with
    // the size.
    for (const DrawRun &run : DrawRuns) {
        const std::string side = std::to_string(run.side);
        s.time("press until painted, " + side + " vs floor", "draw/" + side, "floor", Milliseconds,
               run.side == LargestSide ? DrawTarget : NoTarget);
    }
    s.time("the same after two of side " + std::to_string(SmallPressSide), "drawAfterSmall",
           "floor", Milliseconds, NoTarget);
    s.time("the same after a rest gave its memory back", "drawAfterRest", "floor", Milliseconds,
           NoTarget);
    s.time("new lines and first paint, view alone, vs floor", "view", "floor", Milliseconds,
           ViewTarget);
    s.time("repaint scrolled to the middle, " + scaled, "scroll", "small", Microseconds,
           ScrollTarget);
    // Comparing with a std::string compares the text, where two char pointers would compare
    // addresses. The argument "0" stands for the fit, the others for a percentage.
    for (const char *zoom : {"0", "10", "50", "200"})
        s.time(std::string("repaint of ") + largest + " at " +
                   (zoom == std::string("0") ? std::string("the fit") : zoom + std::string(" %")) +
                   " vs 100 %",
               std::string("zoom/") + zoom, "actual", Microseconds, ZoomRepaintTarget);
    s.time("Ctrl+wheel notch to painted frame, " + largest + " vs repaint at 100 %", "zoomStep",
           "actual", Microseconds, NoTarget);
    s.time("Ctrl+A, Ctrl+C, clipboard read as bytes vs one join", "copy", "join", Milliseconds,
           CopyTarget);
    s.time("the same, read as a QString", "copyText", "join", Milliseconds, NoTarget);
    s.time("one join made a QString vs the join", "widen", "join", Milliseconds, NoTarget);
    s.time("rows " + largest + " vs memory speed", "rows", "memory", Milliseconds, RowsTarget);
    s.counters("peak memory " + largest + " vs floor", "memory/" + largest, "peak_MB", "floor_MB",
               "ratio", "MB", MemoryTarget);
    s.time("characterCount, " + scaled, "characterCount", "small", Microseconds, AccessibleTarget);
    s.time("300-character range, " + scaled, "range", "small", Microseconds, AccessibleTarget);
    s.time("line at an offset, " + scaled, "lineAtOffset", "small", Microseconds, AccessibleTarget);
    s.time("the same line, " + largest + " vs that row made a QString", "lineAgainstRow", "row",
           Microseconds, NoTarget);
    s.time("start-up offscreen vs bare window", "startup/offscreen", "bare", Milliseconds,
           StartupTarget);
    // The same benchmark is read a second time, against its other baseline: `ratio_text` goes with
    // `text_ms` as `ratio` goes with `bare_ms`. Offscreen the bare window carries the target, on
    // X11 the labelled one.
    s.counters("start-up offscreen vs window with a label", "startup/offscreen", "form_ms",
               "text_ms", "ratio_text", "ms", NoTarget);
    s.time("start-up on X11 (Xvfb, no window manager) vs bare", "startup/x11", "bare", Milliseconds,
           NoTarget);
    s.counters("start-up on X11 vs window with a label", "startup/x11", "form_ms", "text_ms",
               "ratio_text", "ms", StartupLabelTarget);

    std::printf("\nScale: the press's time, and how far the peak memory rises in it, per "
                "character:\n");
    std::printf("  %6s %12s %10s %9s %11s %9s\n", "side", "characters", "press ms", "ns/char",
                "memory MB", "B/char");
    for (int side : ScaleSides) {
        const Median *draw = s.at("draw/" + std::to_string(side));
        const Median *memory = s.at("memory/" + std::to_string(side));
        if (!draw || !memory) {
            std::printf("  %6d not measured\n", side);
            continue;
        }
        const double chars = static_cast<double>(characters(side));
        // This is the median time of an iteration, where the draw lines above show the fastest.
        // Side 250 has 748 x 748 = 559504 characters, so 5.6 ms come to about 10 ns each, and 0.56
        // MB, at 1e6 bytes per MB, to about 1 byte each.
        const double ms = draw->seconds * 1e3;
        const double mb = (*memory)["growth_MB"];
        std::printf("  %6d %12.0f %10.2f %9.3f %11.1f %9.2f\n", side, chars, ms, ms * 1e6 / chars,
                    mb, mb * 1e6 / chars);
    }

    std::printf("\nMemory at rest: each press of a sequence in one process, against a process "
                "that made only that press:\n");
    const Median *rest = s.at("rest");
    if (!rest) {
        std::printf("  not measured: %s   MISSED\n", reporter.failure("rest").c_str());
        return;
    }
    for (std::size_t sequence = 0; sequence < std::size(RestSequences); ++sequence) {
        std::string sides;
        for (int side : RestSequences[sequence])
            sides += (sides.empty() ? "" : ",") + std::to_string(side);
        for (std::size_t step = 0; step < RestSequences[sequence].size(); ++step) {
            // Step 2 of sequence 0, for example, is stored as "rest0.2", and the process that made
            // only that press as "rest0.2_alone". The printed number counts from 1, so this one
            // reads press 3.
            const std::string counter = restCounter(sequence, step);
            const double after = (*rest)[counter], alone = (*rest)[counter + "_alone"];
            const std::string what = sides + ", press " + std::to_string(step + 1) + " (side " +
                std::to_string(RestSequences[sequence][step]) + ")";
            // Judged by the difference, not by a ratio: 41.5 MB against 40 MB is +1.5 and holds,
            // 42.5 MB is +2.5 and misses the limit of 2 MB.
            std::printf("  %-50s %10.1f MB vs %10.1f MB %+7.1f MB   target <= %+.0f MB   %s\n",
                        what.c_str(), after, alone, after - alone, RestTargetMB,
                        after - alone <= RestTargetMB ? "holds" : "MISSED");
        }
    }
}
