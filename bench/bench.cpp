// Benchmarks of the draw, the rows, the memory and the start-up. Each iteration measures the
// program and its baseline back to back, in alternating order, and the figure is the ratio of the
// two: drift in the machine's speed falls on both sides of a ratio alike. The ratios printed at
// the end are medians over repetitions.

#include "bench/scene.h"

#include "main_form/main_form.h"

#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Repetitions = 9;
constexpr int DrawSides[] = {100, 250, 500, 1000, 2000};
constexpr int NaiveSides[] = {100, 1000, 2000};
constexpr int ScaleSides[] = {250, 500, 1000, 2000};

long long characters(int side)
{
    return static_cast<long long>(3 * side - 2) * (3 * side - 2);
}

// A function that runs `work` and returns how long it took, in seconds.
std::function<double()> timed(std::function<void()> work)
{
    return [work = std::move(work)] {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
}

// Measures `program` and `baseline` back to back, the order swapped on every call; each returns
// the seconds it measured, and the program's are the iteration's time. Keeps the sums for the
// counters set by `finish`.
class Pair
{
public:
    explicit Pair(benchmark::State &state) : state(state) { }

    // Returns the program's seconds.
    double measure(const std::function<double()> &program, const std::function<double()> &baseline)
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
        ratioSum += programTime / baselineTime;
        return programTime;
    }

    void finish(const std::string &baselineName)
    {
        using benchmark::Counter;
        state.counters[baselineName + "_ms"] = Counter(baselineSum * 1e3, Counter::kAvgIterations);
        state.counters["ratio"] = Counter(ratioSum, Counter::kAvgIterations);
    }

private:
    benchmark::State &state;
    bool programFirst = true;
    double baselineSum = 0;
    double ratioSum = 0;
};

// ---- In this process: the draw and the rows -------------------------------------------------

TForm1 *form;
QPlainTextEdit *floorEdit;

// A press of Button1 against the floor: the finished text in one setPlainText.
void draw(benchmark::State &state)
{
    const QString text = bench::pictureText(static_cast<int>(state.range(0)));
    form->Edit1->SetText(std::to_string(state.range(0)));
    Pair pair(state);
    for (auto _ : state)
        pair.measure(timed([] { bench::pressAndPaint(*form); }),
                     timed([&text] { bench::setAndPaint(*floorEdit, text); }));
    pair.finish("floor");
}

// Row by row into the widget, as a port that maps each added line to an append would, against a
// press of Button1.
void naive(benchmark::State &state)
{
    std::vector<QString> rows;
    TStrings lines;
    TForm1::DrawSign(lines, static_cast<int>(state.range(0)));
    for (const String &line : lines.Lines())
        rows.push_back(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    form->Edit1->SetText(std::to_string(state.range(0)));
    Pair pair(state);
    for (auto _ : state) {
        pair.measure(timed([&rows] {
                         floorEdit->clear();
                         for (const QString &row : rows)
                             floorEdit->appendPlainText(row);
                         bench::waitForPaint(floorEdit->viewport());
                     }),
                     timed([] { bench::pressAndPaint(*form); }));
    }
    pair.finish("draw");
    floorEdit->clear();
}

// The rows of side 2000 into a plain line list, against writing as many bytes into a buffer
// that is already in memory.
void rows(benchmark::State &state)
{
    TStrings lines;
    std::vector<char> buffer(characters(2000), '*');
    Pair pair(state);
    for (auto _ : state) {
        pair.measure(timed([&lines] {
                         TForm1::DrawSign(lines, 2000);
                         benchmark::DoNotOptimize(lines.Lines().data());
                         benchmark::ClobberMemory();
                     }),
                     timed([&buffer] {
                         std::memset(buffer.data(), ' ', buffer.size());
                         benchmark::DoNotOptimize(buffer.data());
                         benchmark::ClobberMemory();
                     }));
    }
    pair.finish("memory");
}

// ---- In probe processes: the start-up and the memory ----------------------------------------

struct ProbeResult
{
    double secondsToReady;
    double peakBytes;
    double residentBeforeBytes;
};

ProbeResult runProbe(const std::vector<std::string> &args)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    std::vector<char *> argv {const_cast<char *>(PROBE_PATH)};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, PROBE_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error(std::string("cannot start ") + PROBE_PATH);
    }

    std::string output(1, '\0');
    const bool ready = read(pipeFds[0], output.data(), 1) == 1;
    const auto readyAt = Clock::now();
    char rest[64];
    for (ssize_t n; (n = read(pipeFds[0], rest, sizeof rest)) > 0;)
        output.append(rest, n);
    close(pipeFds[0]);

    int status;
    waitpid(pid, &status, 0);
    long peakKiB = 0, beforeKiB = 0;
    if (!ready || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(output.c_str(), "ready %ld %ld", &peakKiB, &beforeKiB) != 2)
        throw std::runtime_error("the probe " + args.front() + " failed");
    return {std::chrono::duration<double>(readyAt - start).count(), peakKiB * 1024.0,
            beforeKiB * 1024.0};
}

// Process start to the first paint of Form1, against a bare window of its size; a window with a
// label, which loads fonts as any window with text must, is timed as well.
void startup(benchmark::State &state)
{
    using benchmark::Counter;
    Pair pair(state);
    double textSum = 0;
    try {
        // Each probe's own time to its first paint, not to its exit.
        const auto toFirstPaint = [](const char *mode) {
            return [mode] { return runProbe({mode}).secondsToReady; };
        };
        for (auto _ : state) {
            const double formTime = pair.measure(toFirstPaint("form"), toFirstPaint("bare"));
            textSum += formTime / toFirstPaint("text")();
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
    pair.finish("bare");
    state.counters["ratio_text"] = Counter(textSum, Counter::kAvgIterations);
}

// Peak resident memory of a process that draws side n once, and how far it rose in the draw;
// at the largest side also against a process that puts the floor's text into the floor widget.
void memory(benchmark::State &state)
{
    const std::string side = std::to_string(state.range(0));
    const bool withFloor = state.range(0) == ScaleSides[std::size(ScaleSides) - 1];
    ProbeResult drawn {}, floor {};
    try {
        for (auto _ : state) {
            drawn = runProbe({"draw", side});
            state.SetIterationTime(drawn.secondsToReady);
            if (withFloor)
                floor = runProbe({"floor", side});
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
    state.counters["peak_MB"] = drawn.peakBytes / 1e6;
    state.counters["growth_MB"] = (drawn.peakBytes - drawn.residentBeforeBytes) / 1e6;
    if (withFloor) {
        state.counters["floor_MB"] = floor.peakBytes / 1e6;
        state.counters["ratio"] = drawn.peakBytes / floor.peakBytes;
    }
}

// ---- The report ----------------------------------------------------------------------------

// The console report, and the median of each benchmark's time and counters kept for the end.
class Reporter : public benchmark::ConsoleReporter
{
public:
    struct Median
    {
        double milliseconds = 0;
        std::map<std::string, double> counters;

        double operator[](const std::string &name) const
        {
            const auto found = counters.find(name);
            return found != counters.end() ? found->second : 0;
        }
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name +
                (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            Median &median = medians[name];
            median.milliseconds = run.GetAdjustedRealTime();
            for (const auto &[counter, value] : run.counters)
                median.counters[counter] = value.value;
        }
    }

    const Median &at(const std::string &name) const
    {
        static const Median none;
        const auto found = medians.find(name);
        return found != medians.end() ? found->second : none;
    }

private:
    std::map<std::string, Median> medians;
};

void printRatio(const std::string &what, double value, double base, const char *unit, double ratio,
                double target)
{
    std::printf("  %-32s %9.2f %-2s vs %9.2f %-2s %6.2f x", what.c_str(), value, unit, base, unit,
                ratio);
    if (target > 0)
        std::printf("   target <= %.2f x%s", target, ratio <= target ? "" : "   MISSED");
    std::printf("\n");
}

void printReport(const Reporter &r)
{
    std::printf("\nRatios, medians of this run:\n");
    for (int side : DrawSides) {
        const Reporter::Median &m = r.at("draw/" + std::to_string(side));
        printRatio("draw " + std::to_string(side) + " vs floor", m.milliseconds, m["floor_ms"],
                   "ms", m["ratio"], 1.10);
    }
    for (int side : NaiveSides) {
        const Reporter::Median &m = r.at("naive/" + std::to_string(side));
        printRatio("row by row " + std::to_string(side) + " vs draw", m.milliseconds, m["draw_ms"],
                   "ms", m["ratio"], 0);
    }
    const Reporter::Median &rowsMedian = r.at("rows");
    printRatio("rows 2000 vs memory speed", rowsMedian.milliseconds, rowsMedian["memory_ms"], "ms",
               rowsMedian["ratio"], 4.0);
    const Reporter::Median &memoryMedian =
        r.at("memory/" + std::to_string(ScaleSides[std::size(ScaleSides) - 1]));
    printRatio("memory 2000 vs floor", memoryMedian["peak_MB"], memoryMedian["floor_MB"], "MB",
               memoryMedian["ratio"], 1.3);
    const Reporter::Median &startupMedian = r.at("startup");
    printRatio("start-up vs bare window", startupMedian.milliseconds, startupMedian["bare_ms"],
               "ms", startupMedian["ratio"], 1.2);
    printRatio("start-up vs window with a label", startupMedian.milliseconds,
               startupMedian.milliseconds / startupMedian["ratio_text"], "ms",
               startupMedian["ratio_text"], 0);

    std::printf("\nScale: the draw's time, and how far the peak memory rises in it, per "
                "character:\n");
    std::printf("  %6s %12s %10s %9s %11s %9s\n", "side", "characters", "draw ms", "ns/char",
                "memory MB", "B/char");
    for (int side : ScaleSides) {
        const double chars = static_cast<double>(characters(side));
        const double ms = r.at("draw/" + std::to_string(side)).milliseconds;
        const double mb = r.at("memory/" + std::to_string(side))["growth_MB"];
        std::printf("  %6d %12.0f %10.2f %9.2f %11.1f %9.2f\n", side, chars, ms, ms * 1e6 / chars,
                    mb, mb * 1e6 / chars);
    }
}

void registerBenchmarks()
{
    const auto common = [](benchmark::internal::Benchmark *b) {
        return b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true);
    };
    for (int side : DrawSides)
        common(benchmark::RegisterBenchmark("draw", draw))->Arg(side)->MinTime(0.2);
    // Slow at the larger sides, and only there to compare: the fewest runs for a median.
    for (int side : NaiveSides)
        common(benchmark::RegisterBenchmark("naive", naive))
            ->Arg(side)
            ->Iterations(1)
            ->Repetitions(5);
    common(benchmark::RegisterBenchmark("rows", rows))->MinTime(0.2);
    common(benchmark::RegisterBenchmark("startup", startup))->Iterations(2);
    for (int side : ScaleSides)
        common(benchmark::RegisterBenchmark("memory", memory))->Arg(side)->Iterations(1);
}

} // namespace

int main(int argc, char *argv[])
{
    // The probes inherit the platform: offscreen unless the caller chose one.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // Repetitions of different benchmarks interleaved, so that none runs only while the
    // machine is slow.
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    form = Form1;
    form->Show();
    bench::waitForPaint(form->Handle());
    floorEdit = bench::makeFloorEdit();

    registerBenchmarks();
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printReport(reporter);
    delete floorEdit;
    benchmark::Shutdown();
    return 0;
}
