#include "failed_at.h"
#include "grid_support.h"
#include "main_form/main_form.h"
#include "vcl/grid/clipboard.h"
#include "vcl/grid/text_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>

using vcl::GridPosition;
using vcl::TextGrid;

namespace {

// Text on the clipboard that notes the limit each read of it is made under.
class RecordingMimeData : public QMimeData
{
public:
    explicit RecordingMimeData(QString text) : text(std::move(text)) { }

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    QList<std::optional<qsizetype>> limits;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType) const override
    {
        if (mimeType != QStringLiteral("text/plain"))
            return {};
        const_cast<RecordingMimeData *>(this)->limits << vcl::ClipboardTextLimit::current();
        return text;
    }

private:
    QString text;
};

enum class Paste { CtrlV, ShiftInsert, Menu, MiddleClick, Drop };

// A read's limit as a failed comparison can print it.
QString limitText(std::optional<qsizetype> limit)
{
    return limit ? QString::number(*limit) : QStringLiteral("none");
}

// Copies from anchor to caret in a grid that shows lines; then, if replaced, replaces the lines
// while the copy is on the clipboard, as the next draw does.
void copyFrom(TextGrid &grid, Lines &lines, GridPosition anchor, GridPosition caret, bool replaced)
{
    grid.setLines(&lines);
    grid.setSelection(anchor, caret);
    grid.copy();
    if (replaced) {
        grid.linesChanging();
        lines.assign(3, "replaced");
        grid.linesChanged();
    }
}

} // namespace

Q_DECLARE_METATYPE(Paste)

// What a paste reads from the grid's selection on the clipboard: the plain text's bytes, as
// another program is handed them, and the text, as a Qt program reads it; and how much of it a
// paste into the text box asks for.
class TestGridClipboard : public QObject
{
    Q_OBJECT

private slots:
    void pasteReads_data();
    void pasteReads();
    void limitedReads_data();
    void limitedReads();
    void pasteReadsOnlyTheRoomLeft_data();
    void pasteReadsOnlyTheRoomLeft();
};

void TestGridClipboard::pasteReads_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<GridPosition>("anchor");
    QTest::addColumn<GridPosition>("caret");
    // The lines are replaced while the selection is on the clipboard.
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const Lines ascii {"  *  ", " *** ", "STOP!"};
    // The bytes are checked for Latin-1 letters eight at a time, then one by one after the last
    // whole eight: a letter last in a word of eight, and one after the last word.
    const Lines latin1 {"a la cr\xE8me", "abcdefgh\xFF"};
    for (bool replaced : {false, true}) {
        const char *when = replaced ? ", lines replaced" : "";
        QTest::addRow("all of ASCII lines%s", when)
            << ascii << GridPosition {0, 0} << GridPosition {2, 5} << replaced
            << QByteArray("  *  \n *** \nSTOP!") << QStringLiteral("  *  \n *** \nSTOP!");
        QTest::addRow("part of two rows, selected backwards%s", when)
            << ascii << GridPosition {2, 2} << GridPosition {1, 3} << replaced
            << QByteArray("* \nST") << QStringLiteral("* \nST");
        QTest::addRow("a Latin-1 letter last in a word%s", when)
            << latin1 << GridPosition {0, 0} << GridPosition {0, 10} << replaced
            << QByteArray("a la cr\xC3\xA8me") << QString::fromLatin1("a la cr\xE8me");
        QTest::addRow("a Latin-1 letter after the last word%s", when)
            << latin1 << GridPosition {1, 0} << GridPosition {1, 9} << replaced
            << QByteArray("abcdefgh\xC3\xBF") << QString::fromLatin1("abcdefgh\xFF");
        QTest::addRow("Latin-1 over two rows%s", when)
            << latin1 << GridPosition {0, 7} << GridPosition {1, 9} << replaced
            << QByteArray("\xC3\xA8me\nabcdefgh\xC3\xBF")
            << QString::fromLatin1("\xE8me\nabcdefgh\xFF");
    }
}

void TestGridClipboard::pasteReads()
{
    QFETCH(Lines, lines);
    QFETCH(GridPosition, anchor);
    QFETCH(GridPosition, caret);
    QFETCH(bool, replaced);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    TextGrid grid;
    copyFrom(grid, lines, anchor, caret, replaced);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->data(QStringLiteral("text/plain")), bytes);
    QCOMPARE(data->text(), text);
}

void TestGridClipboard::limitedReads_data()
{
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("text");
    for (bool replaced : {false, true}) {
        const char *when = replaced ? ", lines replaced" : "";
        QTest::addRow("within the first row%s", when) << qsizetype(3) << replaced << "  *";
        QTest::addRow("up to the newline%s", when) << qsizetype(6) << replaced << "  *  \n";
        QTest::addRow("into the last row%s", when)
            << qsizetype(14) << replaced << "  *  \n *** \nST";
        QTest::addRow("past the end%s", when)
            << qsizetype(100) << replaced << "  *  \n *** \nSTOP!";
        QTest::addRow("nothing%s", when) << qsizetype(0) << replaced << "";
    }
}

// Under a limit a grid's copy is read as text only as far as the limit; as bytes it stays whole.
void TestGridClipboard::limitedReads()
{
    QFETCH(qsizetype, limit);
    QFETCH(bool, replaced);
    QFETCH(QString, text);

    Lines lines {"  *  ", " *** ", "STOP!"};
    TextGrid grid;
    copyFrom(grid, lines, {0, 0}, {2, 5}, replaced);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    {
        vcl::ClipboardTextLimit outer(1);
        vcl::ClipboardTextLimit inner(limit);
        QCOMPARE(data->text(), text);
        QCOMPARE(data->data(QStringLiteral("text/plain")), QByteArray("  *  \n *** \nSTOP!"));
    }
    QCOMPARE(limitText(vcl::ClipboardTextLimit::current()), QStringLiteral("none"));
    QCOMPARE(data->text(), QStringLiteral("  *  \n *** \nSTOP!"));
}

void TestGridClipboard::pasteReadsOnlyTheRoomLeft_data()
{
    QTest::addColumn<Paste>("way");
    QTest::addColumn<QString>("before");
    // The selection before the paste, as a start and a length; no selection at -1.
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<qsizetype>("room");
    // The box after, as the room's worth of the pasted text and what is around it.
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("tail");

    const QString full(EditMaxLength, u'7');
    const std::pair<Paste, const char *> everyWay[] = {{Paste::CtrlV, "Ctrl+V"},
                                                       {Paste::ShiftInsert, "Shift+Insert"},
                                                       {Paste::Menu, "the menu's Paste"},
                                                       {Paste::MiddleClick, "a middle click"},
                                                       {Paste::Drop, "a drop"}};
    for (const auto &[way, name] : everyWay) {
        QTest::addRow("%s into an empty box", name)
            << way << "" << -1 << 0 << qsizetype(EditMaxLength) << ""
            << "";
        QTest::addRow("%s after two digits", name)
            << way << "12" << -1 << 0 << qsizetype(EditMaxLength - 2) << "12"
            << "";
        // Nothing fits, but Qt is still to see that the clipboard holds text.
        QTest::addRow("%s into a full box", name)
            << way << full << -1 << 0 << qsizetype(1) << full << "";
        // A middle click and a drop put the caret where the mouse is and keep no selection.
        if (way == Paste::MiddleClick || way == Paste::Drop)
            continue;
        QTest::addRow("%s over a selection", name)
            << way << "12345" << 1 << 2 << qsizetype(EditMaxLength - 3) << "1"
            << "45";
        QTest::addRow("%s over all of a full box", name)
            << way << full << 0 << EditMaxLength << qsizetype(EditMaxLength) << ""
            << "";
    }
}

// Every way of pasting into Edit1 reads the clipboard under a limit of the room the box has
// left, and the box keeps what Qt's own paste keeps, as one step to undo.
void TestGridClipboard::pasteReadsOnlyTheRoomLeft()
{
    QFETCH(Paste, way);
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(qsizetype, room);
    QFETCH(QString, head);
    QFETCH(QString, tail);

    const QClipboard::Mode mode =
        way == Paste::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
    if (mode == QClipboard::Selection && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("no primary selection on this platform");

    TForm1 form(nullptr);
    auto *edit = qobject_cast<QLineEdit *>(form.Edit1->Handle());
    QVERIFY(edit);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(edit->window()));
    edit->setText(before);
    if (selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);

    const QString pasted = QStringLiteral("0123456789").repeated(4000);
    QPointer data = new RecordingMimeData(pasted);
    // The box's own selection is X's primary selection: the paste's text goes there after it.
    QGuiApplication::clipboard()->setMimeData(data, mode);
    const QPoint end(edit->width() - 2, edit->height() / 2);
    switch (way) {
    case Paste::CtrlV:
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Paste::ShiftInsert:
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Paste::Menu: {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, end, edit->mapToGlobal(end));
        QCoreApplication::sendEvent(edit, &event);
        auto *menu = edit->findChild<QMenu *>();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
            return action->text().startsWith(QStringLiteral("&Paste"));
        });
        QVERIFY(paste != actions.end());
        QVERIFY((*paste)->isEnabled());
        (*paste)->trigger();
        menu->close();
        break;
    }
    case Paste::MiddleClick:
        QTest::mouseClick(edit, Qt::MiddleButton, {}, end);
        break;
    case Paste::Drop: {
        QDragEnterEvent enter(end, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(end), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(edit, &drop);
        break;
    }
    }

    QVERIFY(data);
    QVERIFY(!data->limits.isEmpty());
    for (qsizetype i = 0; i < data->limits.size(); ++i) {
        const FailedAt at(QStringLiteral("read %1").arg(i));
        QCOMPARE(limitText(data->limits[i]), limitText(room));
    }
    const QString expected = head + pasted.left(EditMaxLength - head.size() - tail.size()) + tail;
    QCOMPARE(edit->text().size(), expected.size());
    QCOMPARE(edit->text(), expected);
    if (expected != before) {
        edit->undo();
        QCOMPARE(edit->text(), before);
    }
}

QTEST_MAIN(TestGridClipboard)
#include "test_grid_clipboard.moc"
