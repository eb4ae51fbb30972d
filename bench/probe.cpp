// One measured process for the benchmark: it starts, does one thing, and at the moment the
// benchmark times writes "ready", its peak resident memory so far and its resident memory before
// the one thing began (both in KiB) to stdout, then exits.
//
//   stop-sign-probe form       start the program's window and paint it once
//   stop-sign-probe bare       start a bare QWidget window of the form's size and paint it once
//   stop-sign-probe text       the same window with one line of text in it, so fonts are loaded
//   stop-sign-probe draw N     start the program's window and draw side N once
//   stop-sign-probe floor N    put the finished text of side N into the floor widget once

#include "scene.h"

#include "main_form/main_form.h"
#include "main_form/main_form_description.h"
#include "measure/process_status.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>

namespace {

long residentBefore = 0;

void signalReady()
{
    std::printf("ready %ld %ld\n", measure::peakResidentKiB(), residentBefore);
    std::fflush(stdout);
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
    const int side = argc > 2 ? std::stoi(argv[2]) : 0;

    if (mode == "form" || mode == "draw") {
        TApplication application(argc, argv);
        Application->CreateForm(Form1);
        if (mode == "form") {
            FirstPaint firstPaint;
            Form1->Handle()->installEventFilter(&firstPaint);
            return Application->Run();
        }
        Form1->Show();
        bench::waitForPaint(Form1->Handle());
        residentBefore = measure::residentKiB();
        Form1->Edit1->SetText(std::to_string(side));
        bench::pressAndPaint(*Form1);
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
    std::fprintf(stderr, "usage: %s form | bare | text | draw N | floor N\n", argv[0]);
    return 2;
}
