#include "bench/scene.h"

#include "main_form/main_form.h"
#include "main_form/main_form_description.h"
#include "vcl/qt_support.h"
#include "vcl/text_grid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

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
    const std::function<bool()> &ready;
};

} // namespace

QString bench::pictureText(int side)
{
    TStrings lines;
    TForm1::DrawSign(lines, side);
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
    const TMemoDescription &memo = Form1Description.Memo1;
    auto *edit = new QPlainTextEdit;
    edit->setFont(vcl::toQFont(memo.Font));
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    edit->document()->setDefaultTextOption(option);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setReadOnly(true);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->resize(Form1Description.Form1.ClientWidth, memo.Bounds.Height);
    edit->show();
    waitForPaint(edit->viewport());
    return edit;
}

void bench::waitForPaint(QWidget *widget, const std::function<bool()> &ready)
{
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
    auto *grid = qobject_cast<vcl::TextGrid *>(form.Memo1->Handle());
    bool reset = false;
    const QMetaObject::Connection connection =
        QObject::connect(grid, &vcl::TextGrid::linesReset, [&reset] { reset = true; });
    form.Button1->Click();
    waitForPaint(grid->viewport(), [&reset] { return reset; });
    QObject::disconnect(connection);
}

void bench::setAndPaint(QPlainTextEdit &edit, const QString &text)
{
    edit.setPlainText(text);
    waitForPaint(edit.viewport());
}
