// How long Edit1 takes to paint, and to take a paste, as its text grows: the measure behind
// EditMaxLength, the most characters a TEdit holds. A full box must repaint within a frame, or
// pasting a picture into it freezes the window. Runs on the platform QT_QPA_PLATFORM names,
// offscreen unless set.
//
//   stop-sign-edit-paint        two tables: one row per length and kind of text, then the
//                               picture of side 2000 pasted into boxes of growing limits

#include "bench/scene.h"

#include "main_form/main_form.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Repaints = 15;
constexpr qsizetype Lengths[] = {1024, 4096, 16384, 32767, 65536, 262144, 1048576};
// Beyond it a paste that is cut takes seconds.
constexpr qsizetype LongestCut = 65536;

double millisecondsOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures
{
    double paste;
    double medianRepaint;
    double worstRepaint;
};

// Pastes `text` over the box's text, then repaints the whole box again and again, the caret at
// the end of the paste as a user leaves it, then at the start.
Figures measure(QLineEdit &edit, const QString &text)
{
    QApplication::clipboard()->setText(text);
    edit.selectAll();
    Figures figures {};
    figures.paste = millisecondsOf([&edit] {
        edit.paste();
        edit.repaint();
    });
    std::vector<double> times;
    for (const bool atEnd : {true, false}) {
        atEnd ? edit.end(false) : edit.home(false);
        for (int i = 0; i < Repaints; ++i)
            times.push_back(millisecondsOf([&edit] { edit.repaint(); }));
    }
    std::ranges::sort(times);
    figures.medianRepaint = times[times.size() / 2];
    figures.worstRepaint = times.back();
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    Form1->Show();
    bench::waitForPaint(Form1->Handle());

    auto *edit = static_cast<QLineEdit *>(Form1->Edit1->Handle());
    std::printf("Edit1 holds at most %d characters; lifted here to measure beyond it.\n",
                edit->maxLength());
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFocus();

    // Digits as a user types them, and the picture of side 2000 as a careless copy takes it.
    const QString picture = bench::pictureText(2000);
    std::printf("\n%-8s %9s %10s %12s %12s   (ms, platform %s)\n", "text", "length", "paste",
                "repaint", "worst", qPrintable(QGuiApplication::platformName()));
    for (const qsizetype length : Lengths) {
        const struct
        {
            const char *name;
            QString text;
        } kinds[] = {{"digits", QString(length, u'7')}, {"picture", picture.left(length)}};
        for (const auto &kind : kinds) {
            const Figures f = measure(*edit, kind.text);
            std::printf("%-8s %9lld %10.2f %12.2f %12.2f\n", kind.name,
                        static_cast<long long>(length), f.paste, f.medianRepaint, f.worstRepaint);
        }
    }

    // The whole picture pasted into a box that holds `length`, which cuts it. The line edit
    // copies the kept part once per character kept, so this grows with the square of the limit.
    std::printf("\n%-8s %9s %10s %12s %12s   (the picture of side 2000, cut to the limit)\n",
                "text", "limit", "paste", "repaint", "worst");
    for (const qsizetype length : Lengths) {
        if (length > LongestCut)
            break;
        edit->setMaxLength(static_cast<int>(length));
        const Figures f = measure(*edit, picture);
        std::printf("%-8s %9lld %10.2f %12.2f %12.2f\n", "cut", static_cast<long long>(length),
                    f.paste, f.medianRepaint, f.worstRepaint);
    }
    return 0;
}
