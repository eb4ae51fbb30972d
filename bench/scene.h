#pragma once

// What the benchmark and its probe processes share: the picture as one finished text, the floor
// widget, the view set up as Memo1, and waiting for a widget's first paint.

#include <QString>

#include <functional>

class QPlainTextEdit;
class QWidget;
class TForm1;

namespace vcl {
class TextGrid;
}

namespace bench {

// How many characters the picture of side n has: 3n - 2 rows of 3n - 2.
long long characters(int side);

// The picture of side n as Memo1 comes to hold it, as one text with a newline between rows.
QString pictureText(int side);

// A plain QPlainTextEdit set up as Memo1 was before it had a view of its own (as the grid's tests
// set up their reference, with its lines always centred), as a top-level window of Memo1's size,
// shown.
QPlainTextEdit *makeFloorEdit();

// A view set up as Memo1 sets up its own (font, centred lines, both bars), as a top-level window
// of Memo1's size, shown, with no lines yet.
vcl::TextGrid *makeView();

// The view that shows form's Memo1.
vcl::TextGrid &memoView(TForm1 &form);

// Processes events until `widget` has painted with `ready()` true, and returns then.
void waitForPaint(
    QWidget *widget, const std::function<bool()> &ready = [] { return true; });

// The measured steps, named so that a profiler can be pointed at them:
// a press of form's Button1, until Memo1 has painted the new picture;
void pressAndPaint(TForm1 &form);
// the finished text put into the floor widget with one setPlainText, until it has painted;
void setAndPaint(QPlainTextEdit &edit, const QString &text);
// and the view told that its lines are new, until it has painted them.
void linesChangedAndPaint(vcl::TextGrid &view);

// Does at once what the form does once it has rested after a draw: gives back the memory the
// old picture freed. So a benchmark leaves it to no other benchmark's timing.
void restNow(TForm1 &form);

} // namespace bench
