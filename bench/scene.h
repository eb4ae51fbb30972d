#pragma once

// What the benchmark and its probe processes share: the picture as one finished text, the floor
// widget, and waiting for a widget's first paint.

#include <QString>

#include <functional>

class QPlainTextEdit;
class QWidget;
class TForm1;

namespace bench {

// How many characters the picture of side n has: 3n - 2 rows of 3n - 2.
long long characters(int side);

// The picture of side n as Memo1 comes to hold it, as one text with a newline between rows.
QString pictureText(int side);

// A plain QPlainTextEdit set up as Memo1 is (font, alignment, no wrap, read-only, scroll bars),
// as a top-level window of Memo1's size, shown.
QPlainTextEdit *makeFloorEdit();

// Processes events until `widget` has painted with `ready()` true, and returns then.
void waitForPaint(
    QWidget *widget, const std::function<bool()> &ready = [] { return true; });

// The two measured steps, named so that a profiler can be pointed at them:
// a press of form's Button1, until Memo1 has painted the new picture;
void pressAndPaint(TForm1 &form);
// and the finished text put into the floor widget with one setPlainText, until it has painted.
void setAndPaint(QPlainTextEdit &edit, const QString &text);

} // namespace bench
