// How long Edit1 takes to paint, and to take a paste, as its text grows: the measure behind
// EditMaxLength, the most characters a TEdit holds. A full box must repaint within a frame, or
// pasting a picture into it freezes the window. Runs on the platform QT_QPA_PLATFORM names,
// offscreen unless set.
//
//   stop-sign-edit-paint        two tables: one row per length and kind of text, then the
//                               picture of side 2000 pasted into boxes of growing limits; and
//                               Ctrl+V of Memo1's copy of side 2000 as a ratio

#include "scene.h"

#include "main_form/main_form.h"
#include "vcl/grid/text_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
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
constexpr int Repetitions = 9;

double millisecondsOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times)
{
    std::ranges::sort(times);
    return times[times.size() / 2];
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
    figures.medianRepaint = median(times);
    figures.worstRepaint = std::ranges::max(times);
    return figures;
}

// Ctrl+V into an emptied box, through its key handling as a user's key goes, until it has painted.
double pasteByKey(QLineEdit &edit)
{
    edit.clear();
    return millisecondsOf([&edit] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
        edit.repaint();
    });
}

// The picture of side 2000 copied from Memo1 and pasted into Edit1 at its own limit, against the
// same characters the box keeps put on the clipboard as they are: the paste reads only the room
// the box has. The same copy read whole first, as a plain line edit's paste reads it, for scale.
void pasteFromMemo(TForm1 &form, QLineEdit &edit, const QString &picture)
{
    form.Edit1->SetText("2000");
    form.Button1->Click();
    auto &grid = bench::memoView(form);
    bench::waitForPaint(&grid, [&grid] { return grid.content().characterCount() > 1; });
    const QString kept = picture.left(EditMaxLength);
    std::vector<double> fromMemo, asKept, readWhole;
    bool keptRight = true;
    for (int i = 0; i < Repetitions; ++i) {
        QApplication::clipboard()->setText(kept);
        asKept.push_back(pasteByKey(edit));
        grid.selectAll();
        grid.copy();
        fromMemo.push_back(pasteByKey(edit));
        keptRight = keptRight && edit.text() == kept;
        edit.clear();
        readWhole.push_back(millisecondsOf([&edit] {
            edit.paste();
            edit.repaint();
        }));
    }
    if (!keptRight)
        std::printf("Edit1 did not come to hold the picture's first %d characters\n",
                    EditMaxLength);
    const double baseline = median(asKept);
    const double pasted = median(fromMemo);
    std::printf("\nCtrl+V of Memo1's copy of side 2000 into Edit1: %.2f x the same %d characters "
                "pasted as they are (%.1f ms against %.1f ms, medians of %d)\n",
                pasted / baseline, EditMaxLength, pasted, baseline, Repetitions);
    std::printf("the copy read whole first, as a plain line edit's paste reads it: %.2f x\n",
                median(readWhole) / baseline);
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

    edit->setMaxLength(EditMaxLength);
    pasteFromMemo(*Form1, *edit, picture);
    return 0;
}
