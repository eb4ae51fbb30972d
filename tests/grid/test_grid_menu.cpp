// The grid's copies and menu as the plain text box it replaced has them: the clipboard, the
// primary selection and the context menu.

#include "failed_at.h"
#include "grid_harness.h"
#include "press_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

using vcl::GridPosition;
using vcl::TextGrid;

class TestGridMenu : public GridTestCase
{
    Q_OBJECT

private slots:
    void copies_data();
    void copies();
    void copyOutlivesTheNextDraw_data();
    void copyOutlivesTheNextDraw();
    void primarySelection_data();
    void primarySelection();
    void contextMenu_data();
    void contextMenu();
    void contextMenuFromTheKeyboard();
};

void TestGridMenu::copies_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<GridPosition>("anchor");
    QTest::addColumn<GridPosition>("caret");
    for (const char *key : {"Ctrl+C", "Ctrl+Insert"}) {
        QTest::addRow("%s, part of a row", key)
            << QKeySequence(key) << GridPosition {5, 2} << GridPosition {5, 7};
        QTest::addRow("%s, over rows", key)
            << QKeySequence(key) << GridPosition {12, 9} << GridPosition {2, 4};
        QTest::addRow("%s, everything", key)
            << QKeySequence(key) << GridPosition {0, 0} << GridPosition {27, 28};
        QTest::addRow("%s, nothing selected", key)
            << QKeySequence(key) << GridPosition {3, 3} << GridPosition {3, 3};
    }
}

// The clipboard takes exactly what the plain text box puts there, and nothing without a selection.
void TestGridMenu::copies()
{
    QFETCH(QKeySequence, key);
    QFETCH(GridPosition, anchor);
    QFETCH(GridPosition, caret);
    Pair pair(memoLook(), picture(10));
    QClipboard *clipboard = QGuiApplication::clipboard();
    pair.grid->setSelection(anchor, caret);
    pair.selectInReferenceAsInGrid();
    clipboard->setText("before");
    QTest::keyClick(pair.reference, key[0].key(), key[0].keyboardModifiers());
    const QString expected = clipboard->text();
    QCOMPARE(expected == "before", !pair.grid->hasSelection());
    clipboard->setText("before");
    QTest::keyClick(pair.grid, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(clipboard->text(), expected);
    if (pair.grid->hasSelection()) {
        QCOMPARE(clipboard->mimeData()->formats(), QStringList {"text/plain"});
        QCOMPARE(clipboard->mimeData()->data("text/plain"), expected.toLatin1());
    }
}

void TestGridMenu::copyOutlivesTheNextDraw_data()
{
    // The side drawn and copied from Memo1, and the press after it; then whether the grid has
    // caught up with that press, and whether the form, and with it the lines, has gone.
    QTest::addColumn<int>("copied");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("caughtUp");
    QTest::addColumn<bool>("formGone");
    QTest::newRow("a larger picture") << 5 << "9" << true << false;
    QTest::newRow("a smaller picture") << 5 << "3" << true << false;
    QTest::newRow("the same side again") << 5 << "5" << true << false;
    QTest::newRow("a rejected press") << 5 << "1" << true << false;
    QTest::newRow("a smaller picture, before the grid has caught up")
        << 10 << "5" << false << false;
    QTest::newRow("the form gone, and its lines with it") << 5 << "" << true << true;
}

// A picture copied from Memo1 is what a paste gives after the next press, whatever it draws,
// and once the lines have gone: the clipboard holds a copy of the text, not the lines.
void TestGridMenu::copyOutlivesTheNextDraw()
{
    QFETCH(const int, copied);
    QFETCH(const QString, next);
    QFETCH(const bool, caughtUp);
    QFETCH(const bool, formGone);
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString picture = pictureOfSide(copied).join(u'\n');
    std::optional<PressFixture> f(std::in_place);
    f->press(std::to_string(copied));
    QCoreApplication::processEvents();
    TextGrid *grid = memoGrid(f->form);
    QVERIFY(grid);
    grid->selectAll();
    grid->copy();
    QCOMPARE(clipboard->text(), picture);
    if (!next.isEmpty())
        f->press(next.toStdString());
    if (caughtUp)
        QCoreApplication::processEvents();
    if (formGone)
        f.reset();
    QCOMPARE(clipboard->text(), picture);
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("text/plain")), picture.toLatin1());
}

void TestGridMenu::primarySelection_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("selected");
    QTest::newRow("a drag") << "press 0 2; move 2 3; release 2 3" << QKeySequence()
                            << "pha beta, gamma\n\ndel";
    QTest::newRow("a double-click") << "dclick 0 7" << QKeySequence() << "beta";
    QTest::newRow("Shift+click") << "click 0 6; shiftclick 0 10" << QKeySequence() << "beta";
    QTest::newRow("Shift and keys")
        << "click 0 6" << QKeySequence("Shift+Right, Shift+Down") << "beta, gamma\n";
    // What was the primary selection before stays: nothing is selected.
    QTest::newRow("a bare click") << "click 0 6" << QKeySequence() << "before";
    QTest::newRow("Ctrl+C") << "click 0 6" << QKeySequence("Ctrl+C") << "before";
    QTest::newRow("Ctrl+A") << "click 0 6" << QKeySequence("Ctrl+A")
                            << "alpha beta, gamma\n\ndelta";
}

// A selection made with the mouse or keys is also the X11 primary selection, as the plain text
// box makes it; a bare click and a Copy leave it alone.
void TestGridMenu::primarySelection()
{
    QFETCH(QString, script);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, selected);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("no primary selection on this platform: the test runs again on X11");
    Pair pair(memoLook(), linesOf({"alpha beta, gamma", "", "delta"}));
    QStringList primary;
    for (QAbstractScrollArea *box : pair.boxes()) {
        const FailedAt at(pair.nameOf(box));
        clipboard->setText("before", QClipboard::Selection);
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), QString("before"));
        runMouse(box->viewport(), *pair.grid, script);
        for (int i = 0; i < keys.count(); ++i)
            QTest::keyClick(box, keys[i].key(), keys[i].keyboardModifiers());
        QTest::qWait(50);
        primary << pair.nameOf(box) + ": " + clipboard->text(QClipboard::Selection);
    }
    QCOMPARE(primary, QStringList({"the grid: " + selected, "the reference: " + selected}));
    QCOMPARE(qt(pair.grid->selectedText()), selected == "before" ? QString() : selected);
}

void TestGridMenu::contextMenu_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("select");
    QTest::newRow("nothing selected") << pictureOfSide(4) << false;
    QTest::newRow("a selection") << pictureOfSide(4) << true;
    QTest::newRow("no rows") << QStringList() << false;
}

// Copy and Select All, in the plain text box's words, enabled as it enables them, and each
// doing what it says.
void TestGridMenu::contextMenu()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, select);
    Pair pair(memoLook(), linesOf(rows));
    if (select) {
        pair.grid->setSelection({1, 2}, {3, 5});
        pair.selectInReferenceAsInGrid();
    }
    const QPoint at = pair.grid->viewport()->rect().center();
    std::unique_ptr<QMenu> referenceMenu(pair.reference->createStandardContextMenu(at));
    QMenu *menu = gridMenu(pair.grid, at);
    QVERIFY(menu);
    // The plain text box's entries, then the zoom's.
    const QStringList referenceEntries = entries(*referenceMenu);
    QCOMPARE(entries(*menu).mid(0, referenceEntries.size()), referenceEntries);
    QVERIFY2(entries(*menu).join(u' ').contains("Copy"), qPrintable(entries(*menu).join(", ")));
    const auto action = [&](const char *name) { return menu->findChild<QAction *>(name); };
    QVERIFY2(action("edit-copy") && action("select-all"),
             qPrintable(QStringLiteral("Copy %1, Select All %2")
                            .arg(action("edit-copy") ? "found" : "missing",
                                 action("select-all") ? "found" : "missing")));
    QGuiApplication::clipboard()->setText("before");
    action("edit-copy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             select ? selectedInReference(*pair.reference) : QString("before"));
    if (action("select-all")->isEnabled()) {
        action("select-all")->trigger();
        QCOMPARE(qt(pair.grid->selectedText()), rows.join(u'\n'));
    }
    menu->close();
}

// From the keyboard, the menu opens at the caret, as the plain text box opens it.
void TestGridMenu::contextMenuFromTheKeyboard()
{
    Pair pair(memoLook(), picture(10));
    pair.grid->setCaret({5, 3});
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(pair.grid, &event);
    QMenu *menu = pair.grid->viewport()->findChild<QMenu *>();
    QVERIFY(menu);
    const QRect cell = pair.grid->cellRect({5, 3});
    const QPoint caret = pair.grid->viewport()->mapToGlobal(QPoint(cell.left(), cell.center().y()));
    QVERIFY2((menu->pos() - caret).manhattanLength() <= 3,
             qPrintable(QString("the menu at %1, %2; the caret at %3, %4")
                            .arg(menu->pos().x())
                            .arg(menu->pos().y())
                            .arg(caret.x())
                            .arg(caret.y())));
    const QStringList referenceEntries =
        entries(*std::unique_ptr<QMenu>(pair.reference->createStandardContextMenu()));
    QCOMPARE(entries(*menu).mid(0, referenceEntries.size()), referenceEntries);
    menu->close();
}

QTEST_MAIN(TestGridMenu)
#include "test_grid_menu.moc"
