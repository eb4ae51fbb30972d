#include "tests/press_fixture.h"
#include "vcl/text_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

using vcl::GridPosition;
using vcl::TextGrid;

namespace {

using Lines = std::vector<String>;

} // namespace

Q_DECLARE_METATYPE(GridPosition)
Q_DECLARE_METATYPE(Lines)

// What a paste reads from the grid's selection on the clipboard: the plain text's bytes, as
// another program is handed them, and the text, as a Qt program reads it.
class TestGridClipboard : public QObject
{
    Q_OBJECT

private slots:
    void pasteReads_data();
    void pasteReads();
    void copyOutlivesTheNextDraw_data();
    void copyOutlivesTheNextDraw();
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
    grid.setLines(&lines);
    grid.linesChanged();
    grid.setSelection(anchor, caret);
    grid.copy();
    if (replaced) {
        grid.linesChanging();
        lines.assign(3, "replaced");
        grid.linesChanged();
    }
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->data(QStringLiteral("text/plain")), bytes);
    QCOMPARE(data->text(), text);
}

void TestGridClipboard::copyOutlivesTheNextDraw_data()
{
    QTest::addColumn<QString>("next");
    QTest::newRow("a larger picture") << "9";
    QTest::newRow("a smaller picture") << "3";
    QTest::newRow("the same side again") << "5";
    QTest::newRow("a rejected press") << "1";
}

// A picture copied from Memo1 is what a paste gives after the next press, whatever it draws.
void TestGridClipboard::copyOutlivesTheNextDraw()
{
    QFETCH(QString, next);

    PressFixture f;
    f.press("5");
    QCoreApplication::processEvents();
    auto *grid = qobject_cast<TextGrid *>(f.form.Memo1->Handle());
    QVERIFY(grid);
    grid->selectAll();
    grid->copy();
    f.press(next.toStdString());
    QCoreApplication::processEvents();
    const QString copied = pictureOfSide(5).join(u'\n');
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")),
             copied.toLatin1());
}

QTEST_MAIN(TestGridClipboard)
#include "test_grid_clipboard.moc"
