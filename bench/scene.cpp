/*
 * Builds the text and widgets that are measured and runs the measured steps. Each painting step
 * makes its change and then lets waitForPaint() run the event loop until the paint event has been
 * handled, so the painting is part of the step. The widget makers wait for a first paint too,
 * which keeps showing the window out of later measurements.
 */
#include "scene.h"

#include "as_memo1.h"
#include "main_form/main_form.h"
#include "main_form/main_form_description.h"
#include "sign_rows.h"
#include "vcl/grid/text_grid.h"
#include "vcl/memory/freed_memory.h"
#include "vcl/qt/qt_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <stdexcept>

namespace {

class PaintFilter : public QObject
{
public:
    explicit PaintFilter(const std::function<bool()> &ready) : ready(ready) { }

    bool painted = false;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ready())
            painted = true;
        return false;
    }

private:
    // A reference is enough: the filter lives inside waitForPaint(), whose argument outlives it.
    const std::function<bool()> &ready;
};

void showAsMemo1(QWidget *widget)
{
    widget->resize(Form1Description.Form1.ClientWidth, Form1Description.Memo1.Bounds.Height);
    widget->show();
}

} // namespace

long long bench::characters(int side)
{
    // Widened before the multiplication, so the product is a long long; side 4 gives 10 x 10 =
    // 100. Newlines are not counted.
    return static_cast<long long>(3 * side - 2) * (3 * side - 2);
}

QString bench::pictureText(int side)
{
    TStrings lines;
    drawSignInto(lines, side);
    QString text;
    for (const String &line : lines.Lines()) {
        if (!text.isEmpty())
            text += u'\n';
        text += vcl::toQString(line);
    }
    return text;
}

QPlainTextEdit *bench::makeFloorEdit()
{
    // Has no parent, so the caller owns it and has to delete it.
    auto *edit = new QPlainTextEdit;
    setUpAsMemo1(*edit, vcl::toQFont(Form1Description.Memo1.Font));
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    edit->document()->setDefaultTextOption(option);
    showAsMemo1(edit);
    waitForPaint(edit->viewport());
    return edit;
}

vcl::TextGrid *bench::makeView()
{
    const TMemoDescription &memo = Form1Description.Memo1;
    auto *view = new vcl::TextGrid;
    setUpAsMemo1(*view, vcl::toQFont(memo.Font), memo.Alignment == taCenter);
    showAsMemo1(view);
    waitForPaint(view->viewport());
    return view;
}

vcl::TextGrid &bench::memoView(TForm1 &form)
{
    auto *view = qobject_cast<vcl::TextGrid *>(form.Memo1->Handle());
    if (!view)
        throw std::logic_error("Memo1 is not shown by a vcl::TextGrid");
    return *view;
}

void bench::waitForPaint(QWidget *widget, const std::function<bool()> &ready)
{
    // Needs a repaint on its way: the loop has no timeout and sleeps until an event comes. For a
    // scrolling view, pass the viewport, which is what receives the paint.
    PaintFilter filter(ready);
    widget->installEventFilter(&filter);
    // The filter sees the paint event just before the widget handles it; processEvents returns
    // once that handling is done.
    while (!filter.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    widget->removeEventFilter(&filter);
}

void bench::pressAndPaint(TForm1 &form)
{
    vcl::TextGrid &view = memoView(form);
    // Set by a connection made before the click, so that a reset sent during the click is noticed.
    // Paints that come before the reset do not end the wait.
    bool reset = false;
    const QMetaObject::Connection connection =
        QObject::connect(&view, &vcl::TextGrid::linesReset, [&reset] { reset = true; });
    form.Button1->Click();
    waitForPaint(view.viewport(), [&reset] { return reset; });
    QObject::disconnect(connection);
}

void bench::setAndPaint(QPlainTextEdit &edit, const QString &text)
{
    edit.setPlainText(text);
    waitForPaint(edit.viewport());
}

void bench::linesChangedAndPaint(vcl::TextGrid &view)
{
    view.linesChanged();
    waitForPaint(view.viewport());
}

void bench::restNow(TForm1 & /*form*/)
{
    // A return already scheduled is cancelled first, so that it does not come later, in the middle
    // of another measurement.
    vcl::cancelFreedMemoryReturn();
    vcl::returnFreedMemory();
}
