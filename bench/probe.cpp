// One measured process for the benchmark: it starts, does one thing, and at the moment the
// benchmark times writes "ready", its peak resident memory so far and its resident memory before
// the one thing began (both in KiB) to stdout, then exits. After a sequence of presses the line
// goes on with the resident memory once each press had painted.
//
//   stop-sign-probe form       start the program's window and paint it once
//   stop-sign-probe bare       start a bare QWidget window of the form's size and paint it once
//   stop-sign-probe text       the same window with one line of text in it, so fonts are loaded
//   stop-sign-probe draw N     start the program's window and draw side N once
//   stop-sign-probe rest N,M.. start the program's window and draw each side in turn, each
//                              left to rest until the form has given back the memory it keeps
//   stop-sign-probe floor N    put the finished text of side N into the floor widget once

#include "scene.h"

#include "app/stop_sign.h"
#include "main_form/main_form.h"
#include "main_form/main_form_description.h"
#include "measure/process_status.h"
#include "vcl/memory/freed_memory.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

namespace {

long residentBefore = 0;
std::vector<long> residentAfterEach;

void signalReady()
{
    std::printf("ready %ld %ld", measure::peakResidentKiB(), residentBefore);
    for (long resident : residentAfterEach)
        std::printf(" %ld", resident);
    std::printf("\n");
    std::fflush(stdout);
}

std::vector<int> sidesOf(const std::string &list)
{
    std::vector<int> sides;
    for (const QString &side : QString::fromStdString(list).split(u','))
        sides.push_back(side.toInt());
    return sides;
}

// Reports the first paint of `window`, then ends the event loop.
class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                signalReady();
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string argument = argc > 2 ? argv[2] : "";
    const int side = mode == "rest" || argument.empty() ? 0 : std::stoi(argument);

    if (mode == "form" || mode == "draw" || mode == "rest") {
        // Started as the program starts, its icon and all; the command line is the probe's.
        TApplication application(argc, argv, StopSign, vcl::CommandLine::LeftToQt);
        Application->CreateForm(Form1);
        if (mode == "form") {
            FirstPaint firstPaint;
            Form1->Handle()->installEventFilter(&firstPaint);
            return Application->Run();
        }
        Form1->Show();
        bench::waitForPaint(Form1->Handle());
        residentBefore = measure::residentKiB();
        if (mode == "rest") {
            for (int each : sidesOf(argument)) {
                Form1->Edit1->SetText(std::to_string(each));
                bench::pressAndPaint(*Form1);
                // At rest: the memory is read once the form has given back what it keeps.
                while (vcl::freedMemoryReturnPending())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                residentAfterEach.push_back(measure::residentKiB());
            }
        } else {
            Form1->Edit1->SetText(std::to_string(side));
            bench::pressAndPaint(*Form1);
        }
        signalReady();
        return 0;
    }

    QApplication application(argc, argv);
    if (mode == "bare" || mode == "text") {
        QWidget window;
        window.resize(Form1Description.Form1.ClientWidth, Form1Description.Form1.ClientHeight);
        if (mode == "text")
            new QLabel(QString::fromLatin1(Form1Description.Label1.Caption), &window);
        FirstPaint firstPaint;
        window.installEventFilter(&firstPaint);
        window.show();
        return QApplication::exec();
    }
    if (mode == "floor") {
        QPlainTextEdit *edit = bench::makeFloorEdit();
        residentBefore = measure::residentKiB();
        bench::setAndPaint(*edit, bench::pictureText(side));
        signalReady();
        delete edit;
        return 0;
    }
    std::fprintf(stderr, "usage: %s form | bare | text | draw N | rest N,M... | floor N\n",
                 argv[0]);
    return 2;
}
