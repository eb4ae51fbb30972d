// Another program on the screen, as the end-to-end tests need one: a plain text field that
// takes drops, and reads the clipboard and the primary selection each time they change, as a
// clipboard manager would. Each thing it gets is one line on standard output:
//
//   ready
//   offered <characters>      (a drag has come in: what it offers, read as the field reads it)
//   dropped <characters>
//   clipboard <characters>
//   selection <characters>
//
// A read that fails, or gets no text, counts 0.

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char *what, qsizetype characters)
{
    std::printf("%s %lld\n", what, static_cast<long long>(characters));
    std::fflush(stdout);
}

class Field : public QPlainTextEdit
{
protected:
    // The field itself reads the whole text as a drag comes in, to see whether it is text at all;
    // it takes no drop of an empty one.
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        say("offered", event->mimeData()->text().size());
        QPlainTextEdit::dragEnterEvent(event);
    }

    void dropEvent(QDropEvent *event) override
    {
        const QString text = event->mimeData()->text();
        say("dropped", text.size());
        // Only the start of what came: the field is there to take drops, not to hold pictures.
        setPlainText(text.left(1000));
        event->acceptProposedAction();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Field field;
    field.setWindowTitle(QStringLiteral("Drop target"));
    field.resize(300, 200);
    field.move(0, 0);

    QClipboard *clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, &field, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::FindBuffer)
            return;
        say(mode == QClipboard::Clipboard ? "clipboard" : "selection",
            clipboard->text(mode).size());
    });
    field.show();
    QTimer::singleShot(0, [] { std::puts("ready"), std::fflush(stdout); });
    return app.exec();
}
