// Benchmarks of the draw, the rows, the memory and the start-up, each against its baseline (see
// pair.h); the summary at the end gives the medians over repetitions as ratios.

#include "bench/pair.h"
#include "bench/probes.h"
#include "bench/report.h"
#include "bench/scene.h"
#include "bench/targets.h"

#include "main_form/main_form.h"

#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

TForm1 *form;
QPlainTextEdit *floorEdit;

// A press of Button1 against the floor: the finished text in one setPlainText.
void draw(benchmark::State &state)
{
    const QString text = bench::pictureText(static_cast<int>(state.range(0)));
    form->Edit1->SetText(std::to_string(state.range(0)));
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(bench::timed([] { bench::pressAndPaint(*form); }),
                     bench::timed([&text] { bench::setAndPaint(*floorEdit, text); }));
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
    bench::Pair pair(state);
    for (auto _ : state) {
        pair.measure(bench::timed([&rows] {
                         floorEdit->clear();
                         for (const QString &row : rows)
                             floorEdit->appendPlainText(row);
                         bench::waitForPaint(floorEdit->viewport());
                     }),
                     bench::timed([] { bench::pressAndPaint(*form); }));
    }
    pair.finish("draw");
    floorEdit->clear();
}

// The rows of the largest side into a plain line list, against writing as many bytes into a
// buffer that is already in memory.
void rows(benchmark::State &state)
{
    TStrings lines;
    std::vector<char> buffer(bench::characters(LargestSide), '*');
    bench::Pair pair(state);
    for (auto _ : state) {
        pair.measure(bench::timed([&lines] {
                         TForm1::DrawSign(lines, LargestSide);
                         benchmark::DoNotOptimize(lines.Lines().data());
                         benchmark::ClobberMemory();
                     }),
                     bench::timed([&buffer] {
                         std::memset(buffer.data(), ' ', buffer.size());
                         benchmark::DoNotOptimize(buffer.data());
                         benchmark::ClobberMemory();
                     }));
    }
    pair.finish("memory");
}

// Process start to the first paint of Form1, against a bare window of its size; a window with a
// label, which loads fonts as any window with text must, is timed as well.
void startup(benchmark::State &state)
{
    using benchmark::Counter;
    bench::Pair pair(state);
    double textSum = 0;
    try {
        const auto toFirstPaint = [](const QString &mode) {
            return [mode] { return bench::runProbe({mode}).secondsToReady; };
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
    const QString side = QString::number(state.range(0));
    const bool withFloor = state.range(0) == LargestSide;
    bench::ProbeResult drawn {}, floor {};
    try {
        for (auto _ : state) {
            drawn = bench::runProbe({"draw", side});
            state.SetIterationTime(drawn.secondsToReady);
            if (withFloor)
                floor = bench::runProbe({"floor", side});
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

void registerBenchmarks()
{
    const auto common = [](benchmark::internal::Benchmark *b) {
        return b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(bench::Repetitions)
            ->ReportAggregatesOnly(true);
    };
    for (int side : bench::DrawSides)
        common(benchmark::RegisterBenchmark("draw", draw))->Arg(side)->MinTime(0.2);
    // Slow at the larger sides, and only there to compare: the fewest runs for a median.
    for (int side : bench::NaiveSides)
        common(benchmark::RegisterBenchmark("naive", naive))
            ->Arg(side)
            ->Iterations(1)
            ->Repetitions(5);
    common(benchmark::RegisterBenchmark("rows", rows))->MinTime(0.2);
    common(benchmark::RegisterBenchmark("startup", startup))->Iterations(2);
    for (int side : bench::ScaleSides)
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
    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printSummary(reporter);
    delete floorEdit;
    benchmark::Shutdown();
    return 0;
}
