// Benchmarks of the draw, the rows, the memory and the start-up, each printed at the end as a
// ratio to a baseline measured in the same run. Repetitions are interleaved at random, so drift
// in the machine's speed falls on both sides of a ratio alike.

#include "bench/scene.h"

#include "main_form/main_form.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DrawSides[] = {100, 250, 500, 1000, 2000};
constexpr int RatioSides[] = {100, 1000, 2000};
constexpr int ScaleSides[] = {250, 500, 1000, 2000};

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

long long characters(int side)
{
    return static_cast<long long>(3 * side - 2) * (3 * side - 2);
}

// ---- In this process: the draw and the rows -------------------------------------------------

TForm1 *form;
QPlainTextEdit *floorEdit;

void drawForm(benchmark::State &state)
{
    const int side = static_cast<int>(state.range(0));
    auto *memo = qobject_cast<QPlainTextEdit *>(form->Memo1->Handle());
    form->Edit1->SetText(std::to_string(side));
    for (auto _ : state) {
        const int revision = memo->document()->revision();
        const auto start = Clock::now();
        form->Button1->Click();
        bench::waitForPaint(memo->viewport(),
                            [&] { return memo->document()->revision() != revision; });
        state.SetIterationTime(seconds(Clock::now() - start));
    }
}

void drawFloor(benchmark::State &state)
{
    const QString text = bench::pictureText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = Clock::now();
        floorEdit->setPlainText(text);
        bench::waitForPaint(floorEdit->viewport());
        state.SetIterationTime(seconds(Clock::now() - start));
    }
}

// Row by row into the widget, as a port that maps each added line to an append would.
void drawNaive(benchmark::State &state)
{
    const int side = static_cast<int>(state.range(0));
    std::vector<QString> rows;
    TStrings lines;
    TForm1::DrawSign(lines, side);
    for (const String &line : lines.Lines())
        rows.push_back(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    for (auto _ : state) {
        const auto start = Clock::now();
        floorEdit->clear();
        for (const QString &row : rows)
            floorEdit->appendPlainText(row);
        bench::waitForPaint(floorEdit->viewport());
        state.SetIterationTime(seconds(Clock::now() - start));
    }
    floorEdit->clear();
}

void rows(benchmark::State &state)
{
    TStrings lines;
    for (auto _ : state) {
        TForm1::DrawSign(lines, 2000);
        benchmark::DoNotOptimize(lines.Lines().data());
        benchmark::ClobberMemory();
    }
}

// The same number of bytes written into a buffer that is already in memory.
void rowsMemory(benchmark::State &state)
{
    std::vector<char> buffer(characters(2000), '*');
    for (auto _ : state) {
        std::memset(buffer.data(), ' ', buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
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
    return {seconds(readyAt - start), peakKiB * 1024.0, beforeKiB * 1024.0};
}

void probe(benchmark::State &state, const std::vector<std::string> &args)
{
    ProbeResult result {};
    for (auto _ : state) {
        try {
            result = runProbe(args);
            state.SetIterationTime(result.secondsToReady);
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["peak_MB"] = result.peakBytes / 1e6;
    state.counters["growth_MB"] = (result.peakBytes - result.residentBeforeBytes) / 1e6;
}

// ---- The report ----------------------------------------------------------------------------

// The console report, and the median of each benchmark kept for the ratios.
class Reporter : public benchmark::ConsoleReporter
{
public:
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
            if (const auto peak = run.counters.find("peak_MB"); peak != run.counters.end())
                median.megabytes = peak->second.value;
            if (const auto growth = run.counters.find("growth_MB"); growth != run.counters.end())
                median.growthMegabytes = growth->second.value;
        }
    }

    struct Median
    {
        double milliseconds = 0;
        double megabytes = 0;
        double growthMegabytes = 0;
    };
    std::map<std::string, Median> medians;
};

void printRatios(const std::map<std::string, Reporter::Median> &m)
{
    const auto at = [&m](const std::string &name) {
        const auto found = m.find(name);
        return found != m.end() ? found->second : Reporter::Median {};
    };
    const auto line = [](const std::string &what, double value, double base, double target,
                         const char *unit) {
        const double ratio = base > 0 ? value / base : 0;
        std::printf("  %-34s %9.2f %-3s vs %9.2f %-3s  %5.2f x  (target <= %.2f x)%s\n",
                    what.c_str(), value, unit, base, unit, ratio, target,
                    ratio <= target ? "" : "  MISSED");
    };

    std::printf("\nRatios, medians of this run:\n");
    for (int side : RatioSides) {
        const std::string n = std::to_string(side);
        line("draw " + n + " vs floor", at("draw_form/" + n).milliseconds,
             at("draw_floor/" + n).milliseconds, 1.10, "ms");
    }
    for (int side : RatioSides) {
        const std::string n = std::to_string(side);
        std::printf("  %-34s %9.2f ms vs %9.2f ms  %5.2f x  (what the one edit saves)\n",
                    ("row by row " + n + " vs draw").c_str(), at("draw_naive/" + n).milliseconds,
                    at("draw_form/" + n).milliseconds,
                    at("draw_naive/" + n).milliseconds / at("draw_form/" + n).milliseconds);
    }
    line("rows 2000 vs memory speed", at("rows").milliseconds, at("rows_memory").milliseconds, 4.0,
         "ms");
    line("memory 2000 vs floor", at("memory_draw/2000").megabytes,
         at("memory_floor/2000").megabytes, 1.3, "MB");
    line("start-up vs bare window", at("startup_form").milliseconds,
         at("startup_bare").milliseconds, 1.2, "ms");

    const auto &largest = ScaleSides[std::size(ScaleSides) - 1];
    const double nsLargest = at("draw_form/" + std::to_string(largest)).milliseconds * 1e6 /
        static_cast<double>(characters(largest));
    std::printf("\nScale: draw time, and peak memory above the idle window, per character:\n");
    std::printf("  %6s %12s %10s %8s %8s %12s %8s\n", "side", "characters", "draw ms", "ns/char",
                "vs 2000", "memory MB", "B/char");
    for (int side : ScaleSides) {
        const std::string n = std::to_string(side);
        const double chars = static_cast<double>(characters(side));
        const double ms = at("draw_form/" + n).milliseconds;
        const double mb = at("memory_draw/" + n).growthMegabytes;
        std::printf("  %6d %12.0f %10.2f %8.2f %8.2f %12.1f %8.2f\n", side, chars, ms,
                    ms * 1e6 / chars, ms * 1e6 / chars / nsLargest, mb, mb * 1e6 / chars);
    }
}

void registerBenchmarks()
{
    const auto timed = [](benchmark::internal::Benchmark *b) {
        b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    };
    for (int side : DrawSides)
        timed(benchmark::RegisterBenchmark("draw_form", drawForm)->Arg(side)->MinTime(0.2));
    for (int side : RatioSides) {
        timed(benchmark::RegisterBenchmark("draw_floor", drawFloor)->Arg(side)->MinTime(0.2));
        timed(benchmark::RegisterBenchmark("draw_naive", drawNaive)->Arg(side)->Iterations(1));
    }
    for (auto *b : {benchmark::RegisterBenchmark("rows", rows),
                    benchmark::RegisterBenchmark("rows_memory", rowsMemory)})
        b->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

    const auto once = [&timed](benchmark::internal::Benchmark *b) {
        timed(b);
        b->Iterations(1);
    };
    once(benchmark::RegisterBenchmark("startup_form", probe, std::vector<std::string> {"form"}));
    once(benchmark::RegisterBenchmark("startup_bare", probe, std::vector<std::string> {"bare"}));
    for (int side : ScaleSides) {
        const std::string n = std::to_string(side);
        once(benchmark::RegisterBenchmark(("memory_draw/" + n).c_str(), probe,
                                          std::vector<std::string> {"draw", n}));
    }
    once(benchmark::RegisterBenchmark("memory_floor/2000", probe,
                                      std::vector<std::string> {"floor", "2000"}));
}

} // namespace

int main(int argc, char *argv[])
{
    // The probes inherit the platform: offscreen unless the caller chose one.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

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
    printRatios(reporter.medians);
    delete floorEdit;
    benchmark::Shutdown();
    return 0;
}
