// Benchmarks of the press, the view, scrolling, copying, the rows, the accessible text, the
// memory and the start-up, each against its baseline (see pair.h); the summary at the end gives
// the medians over repetitions as ratios.

#include "pair.h"
#include "probes.h"
#include "report.h"
#include "scene.h"
#include "targets.h"

#include "main_form/main_form.h"
#include "sign_rows.h"
#include "vcl/grid/ink.h"
#include "vcl/grid/text_grid.h"
#include "vcl/memory/freed_memory.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

TForm1 *form;
// Memo1 of these two holds the largest and the small picture throughout.
TForm1 *large;
TForm1 *small;
// Memo1 of this one holds the largest picture too, zoomed.
TForm1 *zoomed;
QPlainTextEdit *floorEdit;
vcl::TextGrid *view;
TStrings viewLines;

void drawOn(TForm1 &on, int side)
{
    on.Edit1->SetText(std::to_string(side));
    bench::pressAndPaint(on);
}

void sendKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

QAccessibleTextInterface &accessibleText(TForm1 &on)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&bench::memoView(on));
    QAccessibleTextInterface *text = accessible ? accessible->textInterface() : nullptr;
    if (!text)
        throw std::runtime_error("Memo1 has no accessible text interface");
    return *text;
}

// A press of Button1 on form, timed, that the next press follows at once: the form is kept from
// resting after it, and giving its memory back, however long the floor timed between them takes.
double timedPressFollowedAtOnce()
{
    const double seconds = bench::timed([] { bench::pressAndPaint(*form); })();
    vcl::cancelFreedMemoryReturn();
    return seconds;
}

// A press of Button1 against the floor: the finished text in one setPlainText. Each press
// follows presses of the same side, whose freed memory the new rows take. Untimed first, two of
// them and the floor's text: after another benchmark's smaller side the first press finds no
// such memory, nor does the second, which the first's old picture freed little for.
void press(benchmark::State &state)
{
    const QString text = bench::pictureText(static_cast<int>(state.range(0)));
    form->Edit1->SetText(std::to_string(state.range(0)));
    for (int i = 0; i < 2; ++i)
        timedPressFollowedAtOnce();
    bench::setAndPaint(*floorEdit, text);
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(timedPressFollowedAtOnce,
                     bench::timed([&text] { bench::setAndPaint(*floorEdit, text); }));
    pair.finish("floor");
    bench::restNow(*form);
}

// A press of the largest side after two of a small one, against the floor.
void pressAfterSmall(benchmark::State &state)
{
    const QString text = bench::pictureText(LargestSide);
    bench::Pair pair(state);
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i)
            drawOn(*form, bench::SmallPressSide);
        form->Edit1->SetText(std::to_string(LargestSide));
        pair.measure(timedPressFollowedAtOnce,
                     bench::timed([&text] { bench::setAndPaint(*floorEdit, text); }));
    }
    pair.finish("floor");
    bench::restNow(*form);
}

// A press of the largest side once the form has rested after the last and given its memory
// back, against the floor: the new picture's memory comes fresh from the system, as in a new
// process's first press.
void pressAfterRest(benchmark::State &state)
{
    const QString text = bench::pictureText(LargestSide);
    drawOn(*form, LargestSide);
    form->Edit1->SetText(std::to_string(LargestSide));
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(
            [] {
                bench::restNow(*form);
                return bench::timed([] { bench::pressAndPaint(*form); })();
            },
            bench::timed([&text] { bench::setAndPaint(*floorEdit, text); }));
    pair.finish("floor");
    bench::restNow(*form);
}

// The view alone told of new lines of the largest side, until it has painted, against the floor.
void newLines(benchmark::State &state)
{
    const QString text = bench::pictureText(LargestSide);
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(bench::timed([] { bench::linesChangedAndPaint(*view); }),
                     bench::timed([&text] { bench::setAndPaint(*floorEdit, text); }));
    pair.finish("floor");
}

// A timed repaint of a grid after a step of its vertical bar, down and up in turn, so that each
// repaint shows rows the one before did not.
auto repaintAfterAStep(vcl::TextGrid &grid, int &direction)
{
    return [&grid, &direction] {
        QScrollBar *bar = grid.verticalScrollBar();
        bar->setValue(bar->value() + direction * bar->singleStep());
        direction = -direction;
        return bench::timed([&grid] { grid.viewport()->repaint(); })();
    };
}

// A repaint of Memo1 scrolled to the middle of the largest picture, against the same at the small
// one. Each repaint follows a scroll by a row, so that it shows rows it did not show before.
void scroll(benchmark::State &state)
{
    const auto scrolledToMiddle = [](TForm1 *on) -> vcl::TextGrid & {
        vcl::TextGrid &grid = bench::memoView(*on);
        for (QScrollBar *bar : {grid.verticalScrollBar(), grid.horizontalScrollBar()})
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
        if (grid.verticalScrollBar()->maximum() <= 0)
            throw std::runtime_error("Memo1 does not scroll");
        return grid;
    };
    vcl::TextGrid &largeGrid = scrolledToMiddle(large);
    vcl::TextGrid &smallGrid = scrolledToMiddle(small);
    int largeStep = 1, smallStep = 1;
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(repaintAfterAStep(largeGrid, largeStep),
                     repaintAfterAStep(smallGrid, smallStep));
    pair.finish("small");
}

// A repaint of Memo1 of the largest picture at a zoom (the fit when 0, else in percent) against
// the repaint of another at the font's own size, both at the middle of the picture. As in the
// scrolling benchmark, each repaint follows a step of the bar, so that it shows rows it did not
// show before; at the fit there is nothing to scroll, and the repaint is of the same view. The
// counters say what the ink of the picture takes beside its text, and how long finding it takes.
void zoomRepaint(benchmark::State &state)
{
    vcl::TextGrid &grid = bench::memoView(*zoomed);
    vcl::TextGrid &actual = bench::memoView(*large);
    const int percent = int(state.range(0));
    if (percent == 0)
        grid.zoomToFit();
    else
        grid.setZoom(percent / 100.0);
    for (vcl::TextGrid *on : {&grid, &actual})
        for (QScrollBar *bar : {on->verticalScrollBar(), on->horizontalScrollBar()})
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
    grid.viewport()->repaint();
    int step = 1, actualStep = 1;
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(repaintAfterAStep(grid, step), repaintAfterAStep(actual, actualStep));
    pair.finish("actual");
    vcl::GridInk ink;
    const auto started = std::chrono::steady_clock::now();
    ink.index(grid.content());
    state.counters["index_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    state.counters["ink_part"] = double(ink.bytes()) / double(grid.content().characterCount());
    grid.setZoom(1);
}

// One notch of Ctrl+wheel on Memo1 of the largest picture, from the event to the painted frame,
// in and out in turn about the fit's zoom, against the repaint at the font's own size.
void zoomStep(benchmark::State &state)
{
    vcl::TextGrid &grid = bench::memoView(*zoomed);
    vcl::TextGrid &actual = bench::memoView(*large);
    grid.zoomToFit();
    const QPointF centre = QRectF(grid.viewport()->rect()).center();
    int angle = 120;
    const auto notch = [&] {
        const auto took = bench::timed([&] {
            QWheelEvent wheel(centre, grid.viewport()->mapToGlobal(centre), {}, {0, angle},
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(grid.viewport(), &wheel);
            grid.viewport()->repaint();
        })();
        angle = -angle;
        return took;
    };
    int step = 1;
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(notch, repaintAfterAStep(actual, step));
    pair.finish("actual");
    grid.setZoom(1);
}

// The lines of Memo1 of the largest picture, and their length joined by "\n".
const std::vector<String> &largeLines()
{
    return large->Memo1->Lines()->Lines();
}

std::size_t joinedSize(const std::vector<String> &lines)
{
    std::size_t size = lines.size() - 1;
    for (const String &line : lines)
        size += line.size();
    return size;
}

// The baseline of the copy: the lines joined into one string once.
std::string join(const std::vector<String> &lines, std::size_t size)
{
    std::string joined;
    joined.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined;
}

std::function<double()> timedJoin(const std::vector<String> &lines, std::size_t size)
{
    return bench::timed([&lines, size] {
        const std::string joined = join(lines, size);
        benchmark::DoNotOptimize(joined.data());
        benchmark::ClobberMemory();
    });
}

// Ctrl+A, Ctrl+C and the clipboard read back by `read`, in Memo1 of the largest picture, against
// joining its lines into one string once.
void copyAndRead(benchmark::State &state, qsizetype (*read)(const QClipboard &))
{
    QWidget *memo = &bench::memoView(*large);
    const std::vector<String> &lines = largeLines();
    const std::size_t size = joinedSize(lines);
    qsizetype copied = 0;
    bench::Pair pair(state);
    for (auto _ : state) {
        pair.measure(bench::timed([memo, read, &copied] {
                         sendKey(memo, Qt::Key_A, Qt::ControlModifier);
                         sendKey(memo, Qt::Key_C, Qt::ControlModifier);
                         copied = read(*QGuiApplication::clipboard());
                     }),
                     timedJoin(lines, size));
        // The selection's repaint, outside the timing, so that it does not land in another's.
        QCoreApplication::processEvents();
        if (copied != static_cast<qsizetype>(size))
            throw std::runtime_error("the clipboard held " + std::to_string(copied) +
                                     " characters, not " + std::to_string(size));
    }
    pair.finish("join");
}

// As the bytes of plain text, as another program is handed them: one byte a character, as the
// join makes.
void copy(benchmark::State &state)
{
    copyAndRead(state, [](const QClipboard &clipboard) {
        return clipboard.mimeData()->data(QStringLiteral("text/plain")).size();
    });
}

// As a Qt program reads it: as text, two bytes a character.
void copyText(benchmark::State &state)
{
    copyAndRead(state, [](const QClipboard &clipboard) { return clipboard.text().size(); });
}

// The joined lines made into a QString, against the join: what any read as text costs beyond it.
void widen(benchmark::State &state)
{
    const std::vector<String> &lines = largeLines();
    const std::size_t size = joinedSize(lines);
    const std::string joined = join(lines, size);
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(bench::timed([&joined] {
                         const QString text = QString::fromLatin1(joined);
                         benchmark::DoNotOptimize(text.constData());
                         benchmark::ClobberMemory();
                     }),
                     timedJoin(lines, size));
    pair.finish("join");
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
                         drawSignInto(lines, LargestSide);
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

// Calls too short to time one by one are timed in runs of about a millisecond: how many calls
// of `once` make one.
int callsPerRun(const std::function<void()> &once)
{
    return std::clamp(static_cast<int>(1e-3 / bench::timed(once)()), 1, 1000);
}

// `calls` calls of `call`, timed together; returns the seconds of one.
std::function<double()> timedCalls(std::function<void()> call, int calls)
{
    return [call = std::move(call), calls] {
        return bench::timed([&call, calls] {
                   for (int i = 0; i < calls; ++i)
                       call();
               })() /
            calls;
    };
}

// The accessible text of Memo1 of `on`, and its character count, checked for `side`.
QAccessibleTextInterface &checkedAccessibleText(TForm1 &on, int side)
{
    QAccessibleTextInterface &text = accessibleText(on);
    const long long expected = bench::characters(side) + 3 * side - 3;
    if (text.characterCount() != expected)
        throw std::runtime_error("the accessible text has " +
                                 std::to_string(text.characterCount()) + " characters, not " +
                                 std::to_string(expected));
    return text;
}

// One call of Memo1's accessible text interface at the largest picture against the same call at
// the small one. `call` is given the interface and the whole text's character count, as a screen
// reader would have it. Both sides run the same number of calls at a time.
void accessible(benchmark::State &state,
                const std::function<void(QAccessibleTextInterface &, int)> &call)
{
    QAccessibleTextInterface &largeText = checkedAccessibleText(*large, LargestSide);
    QAccessibleTextInterface &smallText = checkedAccessibleText(*small, bench::SmallSide);
    const int largeCount = largeText.characterCount();
    const int smallCount = smallText.characterCount();
    const auto onLarge = [&] { call(largeText, largeCount); };
    const auto onSmall = [&] { call(smallText, smallCount); };
    const int calls = callsPerRun(onLarge);
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(timedCalls(onLarge, calls), timedCalls(onSmall, calls));
    pair.finish("small");
}

void characterCount(benchmark::State &state)
{
    accessible(state, [](QAccessibleTextInterface &text, int) {
        benchmark::DoNotOptimize(text.characterCount());
    });
}

// 300 characters from the middle of the text.
void range(benchmark::State &state)
{
    accessible(state, [](QAccessibleTextInterface &text, int count) {
        const QString part = text.text(count / 2 - 150, count / 2 + 150);
        benchmark::DoNotOptimize(part.constData());
    });
}

// The line that holds the middle offset.
void middleLine(QAccessibleTextInterface &text, int count)
{
    int start, end;
    const QString line = text.textAtOffset(count / 2, QAccessible::LineBoundary, &start, &end);
    benchmark::DoNotOptimize(line.constData());
}

void lineAtOffset(benchmark::State &state)
{
    accessible(state, middleLine);
}

// The same line of the largest picture, against making a QString of that row: the part of the
// answer that grows with the row's length, which no answer can avoid.
void lineAgainstRow(benchmark::State &state)
{
    QAccessibleTextInterface &text = checkedAccessibleText(*large, LargestSide);
    const int count = text.characterCount();
    const String &row = largeLines()[largeLines().size() / 2];
    const auto call = [&text, count] { middleLine(text, count); };
    const auto widenRow = [&row] {
        QString line;
        line.reserve(qsizetype(row.size()) + 1);
        line.append(QLatin1StringView(row.data(), qsizetype(row.size()))).append(u'\n');
        benchmark::DoNotOptimize(line.constData());
    };
    const int calls = callsPerRun(call);
    bench::Pair pair(state);
    for (auto _ : state)
        pair.measure(timedCalls(call, calls), timedCalls(widenRow, calls));
    pair.finish("row");
}

// Process start to the first paint of Form1, against a bare window of its size; a window with a
// label, which loads fonts as any window with text must, is timed as well, in turn before and
// after the pair. On the offscreen platform the benchmark inherits, or on an X server of its own.
void startupOn(benchmark::State &state, const bench::XServer *x11)
{
    using benchmark::Counter;
    const auto toFirstPaint = [x11](const QString &mode) {
        return [mode, x11] { return bench::runProbe({mode}, x11).secondsToReady; };
    };
    bench::Pair pair(state);
    double formSum = 0, textSum = 0, textRatioSum = 0;
    bool textFirst = true;
    for (auto _ : state) {
        double textTime = textFirst ? toFirstPaint("text")() : 0;
        const double formTime = pair.measure(toFirstPaint("form"), toFirstPaint("bare"));
        if (!textFirst)
            textTime = toFirstPaint("text")();
        textFirst = !textFirst;
        formSum += formTime;
        textSum += textTime;
        textRatioSum += formTime / textTime;
    }
    pair.finish("bare");
    state.counters["form_ms"] = Counter(formSum * 1e3, Counter::kAvgIterations);
    state.counters["text_ms"] = Counter(textSum * 1e3, Counter::kAvgIterations);
    state.counters["ratio_text"] = Counter(textRatioSum, Counter::kAvgIterations);
}

void startupOffscreen(benchmark::State &state)
{
    startupOn(state, nullptr);
}

// Each repetition on a server of its own, after one probe that is not timed.
void startupX11(benchmark::State &state)
{
    const bench::XServer x11;
    bench::runProbe({"bare"}, &x11);
    startupOn(state, &x11);
}

// Peak resident memory of a process that draws side n once, and how far it rose in the draw;
// at the largest side also against a process that puts the floor's text into the floor widget.
void memory(benchmark::State &state)
{
    const QString side = QString::number(state.range(0));
    const bool withFloor = state.range(0) == LargestSide;
    bench::ProbeResult drawn {}, floor {};
    for (auto _ : state) {
        drawn = bench::runProbe({"draw", side});
        state.SetIterationTime(drawn.secondsToReady);
        if (withFloor)
            floor = bench::runProbe({"floor", side});
    }
    state.counters["peak_MB"] = drawn.peakBytes / 1e6;
    state.counters["growth_MB"] = (drawn.peakBytes - drawn.residentBeforeBytes) / 1e6;
    if (withFloor) {
        state.counters["floor_MB"] = floor.peakBytes / 1e6;
        state.counters["ratio"] = drawn.peakBytes / floor.peakBytes;
    }
}

// Each sequence of presses in one process, each step's resident memory at rest against a
// process that made only that step's press. The counters are named by bench::restCounter.
void rest(benchmark::State &state)
{
    const auto probe = [](const QStringList &sides) {
        std::vector<double> resting = bench::runProbe({"rest", sides.join(u',')}).restingBytes;
        if (resting.size() != std::size_t(sides.size()))
            throw std::runtime_error("the probe rested " + std::to_string(resting.size()) +
                                     " times in " + std::to_string(sides.size()) + " presses");
        return resting;
    };
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        std::map<int, double> alone;
        for (std::size_t s = 0; s < std::size(bench::RestSequences); ++s) {
            const auto &sequence = bench::RestSequences[s];
            QStringList sides;
            for (int side : sequence)
                sides << QString::number(side);
            const std::vector<double> resting = probe(sides);
            for (std::size_t step = 0; step < sequence.size(); ++step) {
                const int side = sequence[step];
                if (!alone.contains(side))
                    alone[side] = probe({QString::number(side)}).front();
                state.counters[bench::restCounter(s, step)] = resting[step] / 1e6;
                state.counters[bench::restCounter(s, step) + "_alone"] = alone[side] / 1e6;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(bench::Clock::now() - start).count());
    }
}

using Benchmark = void (*)(benchmark::State &);

// Interleaved repetitions are reported only once all have run, minutes later: until then a line
// every few seconds on standard error says what is being measured.
void sayProgress(const char *name)
{
    using namespace std::chrono_literals;
    static const auto start = bench::Clock::now();
    static auto lastSaid = start - 1h;
    static int runs = 0;
    ++runs;
    const auto now = bench::Clock::now();
    if (now - lastSaid < 5s)
        return;
    lastSaid = now;
    std::fprintf(stderr, "  %3.0f s: measuring %s, %d runs so far\n",
                 std::chrono::duration<double>(now - start).count(), name, runs);
}

// The extremes over a benchmark's repetitions, beside their median: its spread.
double lowest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}
double highest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

void registerBenchmarks()
{
    // A benchmark that throws is reported as failed, with the reason, and the others run on.
    const auto common = [](const char *name, Benchmark function) {
        const auto guarded = [name, function](benchmark::State &state) {
            sayProgress(name);
            try {
                function(state);
            } catch (const std::exception &e) {
                state.SkipWithError(e.what());
            }
        };
        return benchmark::RegisterBenchmark(name, guarded)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(bench::Repetitions)
            ->ComputeStatistics("min", lowest)
            ->ComputeStatistics("max", highest)
            ->ReportAggregatesOnly(true);
    };
    // Where the program's side is far faster than its baseline, a minimum time would run the
    // baseline for minutes: those run a fixed number of times.
    for (const bench::DrawRun &run : bench::DrawRuns)
        common("draw", press)->Arg(run.side)->Iterations(run.iterations);
    common("drawAfterSmall", pressAfterSmall)->Iterations(bench::LargestDrawIterations);
    common("drawAfterRest", pressAfterRest)->Iterations(bench::LargestDrawIterations);
    common("view", newLines)->Iterations(4);
    common("scroll", scroll)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
    for (const int percent : {0, 10, 50, 200})
        common("zoom", zoomRepaint)->Arg(percent)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
    common("zoomStep", zoomStep)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
    // Each run of these writes tens of megabytes: enough of them that the fastest is one whose
    // memory was already the process's.
    common("copy", copy)->MinTime(0.5);
    common("copyText", copyText)->MinTime(0.5);
    common("widen", widen)->MinTime(0.5);
    common("rows", rows)->MinTime(0.2);
    const std::pair<const char *, Benchmark> accessibleCalls[] = {
        {"characterCount", characterCount}, {"range", range}, {"lineAtOffset", lineAtOffset}};
    for (const auto &[name, function] : accessibleCalls)
        common(name, function)->Unit(benchmark::kMicrosecond)->Iterations(50);
    common("lineAgainstRow", lineAgainstRow)->Unit(benchmark::kMicrosecond)->Iterations(50);
    common("startup/offscreen", startupOffscreen)->Iterations(2);
    common("startup/x11", startupX11)->Iterations(2);
    for (int side : bench::ScaleSides)
        common("memory", memory)->Arg(side)->Iterations(1);
    // Each a few seconds of rests, and the memory varies little between repetitions.
    common("rest", rest)->Iterations(1)->Repetitions(3);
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
    Application->CreateForm(large);
    Application->CreateForm(small);
    Application->CreateForm(zoomed);
    form = Form1;
    for (TForm1 *on : {form, large, small, zoomed}) {
        on->Show();
        bench::waitForPaint(on->Handle());
    }
    try {
        drawOn(*large, LargestSide);
        drawOn(*small, bench::SmallSide);
        drawOn(*zoomed, LargestSide);
        bench::restNow(*large);
        bench::restNow(*small);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    floorEdit = bench::makeFloorEdit();
    view = bench::makeView();
    drawSignInto(viewLines, LargestSide);
    view->setLines(&viewLines.Lines());

    registerBenchmarks();
    std::fprintf(stderr,
                 "Measuring each benchmark %d times, the repetitions in random order; the "
                 "results follow once all have run.\n",
                 bench::Repetitions);
    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printSummary(reporter);
    std::fflush(stdout);
    // What the copy benchmark left on the clipboard need not be kept past the run.
    QGuiApplication::clipboard()->clear();
    delete view;
    delete floorEdit;
    benchmark::Shutdown();
    return 0;
}
