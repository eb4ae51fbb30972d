// The grid's caret and keys as the plain text box it replaced has them: the caret shown and
// blinking while focused, the keys that move it, and the keys that change nothing.

#include "grid_harness.h"
#include "press_fixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QStyleHints>
#include <QTest>
#include <QtMath>

#include <utility>
#include <vector>

using vcl::GridPosition;
using vcl::TextGrid;

// Puts the grid beside a reference text box in one window and drives both with the same keys, so
// that the reference decides what is right wherever no fixed position is given. The caret's look
// and its blinking are judged from shots of the grid's viewport, taken with and without the focus.
// The key tests select the same text in both boxes and type, then compare the grid with the
// reference or with the state saved before. Each test builds a pair of its own, so no caret,
// selection or scroll place carries over to the next.
class TestGridKeys : public GridTestCase
{
    Q_OBJECT

private slots:
    void caretShowsWhileFocused();
    void caretBlinks();
    // Qt Test calls the slot ending in _data first, then runs its namesake once for each row added
    // there.
    void keysMoveTheCaret_data();
    void keysMoveTheCaret();
    void tabMovesTheFocusOn();
    void keysChangeNothing_data();
    void keysChangeNothing();
};

// The caret is found by difference: one shot without the focus, one with it, and the pixels that
// changed must lie at the caret's cell. A last shot after the focus has left must equal the first.
void TestGridKeys::caretShowsWhileFocused()
{
    Pair pair(memoLook(), linesOf(Unequal));
    pair.grid->setCaret({2, 5});
    pair.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window));
    pair.elsewhere->setFocus();
    QTRY_VERIFY(pair.elsewhere->hasFocus());
    const QImage unfocused = shot(pair.grid->viewport());
    pair.grid->setFocus();
    QTRY_VERIFY(pair.grid->hasFocus());
    const QImage focused = shot(pair.grid->viewport());
    // The two differ only in the caret, at the left edge of the caret's cell (in the shots' own
    // pixels, which a scaled screen has more of).
    const qreal scale = focused.devicePixelRatio();
    const QRect logical = pair.grid->cellRect({2, 5});
    // The corners are inclusive, so the far edge is right() + 1 before scaling and one pixel is
    // taken off after. At a scale of 1.5, a cell from 4 to 10 becomes floor(6) = 6 to ceil(16.5) -
    // 1 = 16, which takes in the pixels it covers only in part.
    const QRect cell(QPoint(qFloor(logical.left() * scale), qFloor(logical.top() * scale)),
                     QPoint(qCeil((logical.right() + 1) * scale) - 1,
                            qCeil((logical.bottom() + 1) * scale) - 1));
    // Starts out invalid and grows to the smallest rectangle around the changed pixels, so it is
    // still invalid at the end if nothing changed.
    QRect changed;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    QVERIFY2(changed.isValid(), "the focus changed no pixel");
    // One pixel of slack to the left and two logical pixels to the right: with the cell at 6 and a
    // scale of 1.5, the change must lie within 5 to 9. Up and down it may not leave the cell, so a
    // repaint elsewhere in the view fails too.
    QVERIFY2(changed.left() >= cell.left() - 1 && changed.right() <= cell.left() + 2 * scale &&
                 changed.top() >= cell.top() && changed.bottom() <= cell.bottom(),
             qPrintable(QString("caret at %1,%2 %3x%4, cell at %5,%6")
                            .arg(changed.left())
                            .arg(changed.top())
                            .arg(changed.width())
                            .arg(changed.height())
                            .arg(cell.left())
                            .arg(cell.top())));
    pair.elsewhere->setFocus();
    QTRY_VERIFY(pair.elsewhere->hasFocus());
    QCOMPARE(difference(shot(pair.grid->viewport()), unfocused), QString());
}

// Samples the viewport against a shot without the caret, notes when the caret appears or goes, and
// judges the time between those changes.
void TestGridKeys::caretBlinks()
{
    const int flashTime = 400;
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
    Pair pair(memoLook(), linesOf(Unequal));
    pair.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window));
    pair.grid->setFocus();
    QTRY_VERIFY(pair.grid->hasFocus());
    // The shot to compare with is taken while another control has the focus. The focus then comes
    // back below, and the caret has to show at once, which is why the sampling can start from
    // "shown".
    const QImage caretOff = [&] {
        pair.elsewhere->setFocus();
        return shot(pair.grid->viewport());
    }();
    pair.grid->setFocus();
    QTRY_VERIFY(pair.grid->hasFocus());
    const auto shown = [&] { return !difference(shot(pair.grid->viewport()), caretOff).isEmpty(); };
    QVERIFY(shown());
    // Half the flash time on, half off.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> changes;
    bool was = true;
    // Five half periods of 200 ms make 1000 ms, with changes due near 200, 400, 600 and 800, hence
    // the four asked for below. The wait in each round also runs the event loop, without which no
    // blink timer would fire.
    while (clock.elapsed() < 5 * flashTime / 2) {
        QTest::qWait(5);
        const bool now = shown();
        if (now != was)
            changes.push_back(clock.elapsed());
        was = now;
    }
    QCOMPARE_GE(changes.size(), std::size_t(4));
    // Only the gaps between two changes count. The time up to the first is left out, as the clock
    // starts some while after the focus came. A gap may be 131 to 299 ms around the expected 200,
    // which leaves room for the sampling and a busy machine.
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const qint64 gap = changes[i] - changes[i - 1];
        QVERIFY2(gap > flashTime / 2 - 70 && gap < flashTime / 2 + 100,
                 qPrintable(QString("%1 ms between changes").arg(gap)));
    }
    // Without the focus it stays off.
    pair.elsewhere->setFocus();
    QTRY_VERIFY(pair.elsewhere->hasFocus());
    // The clock starts anew and runs for a whole flash time, so a caret still blinking would come
    // into its visible half during the loop.
    for (clock.start(); clock.elapsed() < flashTime; QTest::qWait(10))
        QVERIFY2(
            !shown(),
            qPrintable(
                QStringLiteral("the caret shows %1 ms after the focus left").arg(clock.elapsed())));
}

// Each row gives the keys and the anchor and caret before and after them. The lambdas below fill
// in what is the same for a plain move and for a selection.
void TestGridKeys::keysMoveTheCaret_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<GridPosition>("anchorBefore");
    QTest::addColumn<GridPosition>("caretBefore");
    QTest::addColumn<GridPosition>("anchorAfter");
    QTest::addColumn<GridPosition>("caretAfter");
    QTest::addColumn<bool>("rightToLeft");
    // The keys become one QKeySequence, which holds at most four presses, so no row can ask for
    // more. The direction is part of the row's name because some names are used for both
    // directions.
    const auto add = [](const char *name, const QStringList &rows, const char *keys,
                        GridPosition anchorBefore, GridPosition caretBefore,
                        GridPosition anchorAfter, GridPosition caretAfter,
                        bool rightToLeft = false) {
        QTest::addRow("%s%s", name, directionName(rightToLeft))
            << rows << QKeySequence(keys) << anchorBefore << caretBefore << anchorAfter
            << caretAfter << rightToLeft;
    };
    // A plain move has no selection before or after, so anchor and caret are the same position
    // both times.
    const auto move = [&](const char *name, const char *keys, GridPosition before,
                          GridPosition after, const QStringList &rows = KeyRows,
                          bool rightToLeft = false) {
        add(name, rows, keys, before, before, after, after, rightToLeft);
    };
    // With Shift the anchor stays where the caret began and only the caret moves.
    const auto select = [&](const char *name, const char *keys, GridPosition before,
                            GridPosition after, const QStringList &rows = KeyRows) {
        add(name, rows, keys, before, before, before, after);
    };
    move("Right moves on one", "Right", {0, 0}, {0, 1});
    move("Right at a row's end goes to the next row", "Right", {0, 14}, {1, 0});
    move("Right at the end stays", "Right", {4, 1}, {4, 1});
    move("Left at a row's start goes to the row before's end", "Left", {2, 0}, {1, 0});
    move("Left at the start stays", "Left", {0, 0}, {0, 0});
    // The selection collapses to its edge and the caret takes no further step: from 6 it goes to
    // 2, not to 5. The next row has the anchor behind the caret, to show that the edge counts and
    // not the caret's side.
    add("Left with a selection goes to its start", KeyRows, "Left", {0, 2}, {0, 6}, {0, 2}, {0, 2});
    add("Right with a selection goes to its end", KeyRows, "Right", {0, 6}, {0, 2}, {0, 6}, {0, 6});
    move("Down to an empty row", "Down", {0, 5}, {1, 0});
    // The x is kept, not the column, even through the empty row between. Row 0 has 14 characters
    // and row 3 has 13, so when centred row 3 starts half a cell further in: column 5 above lies
    // at about 4.5 there, and 4 is expected.
    move("Down thrice keeps to the x", "Down, Down, Down", {0, 5}, {3, 4});
    // The row's single character is centred to the right of the kept x, so the caret lands before
    // it.
    move("Down to a short centred row keeps to the x", "Down, Down", {0, 5}, {2, 0});
    move("Up thrice keeps to the column", "Up, Up, Up", {3, 6}, {0, 6});
    move("Up on the first row stays", "Up", {0, 5}, {0, 5});
    move("Down on the last row stays", "Down", {4, 1}, {4, 1});
    move("Home", "Home", {3, 7}, {3, 0});
    move("End", "End", {3, 2}, {3, 13});
    move("Ctrl+Home", "Ctrl+Home", {3, 7}, {0, 0});
    move("Ctrl+End", "Ctrl+End", {0, 3}, {4, 1});
    move("Ctrl+Right to the next word", "Ctrl+Right", {0, 0}, {0, 4});
    move("Ctrl+Right over two spaces", "Ctrl+Right", {0, 4}, {0, 9});
    move("Ctrl+Right at a row's end", "Ctrl+Right", {0, 14}, {1, 0});
    move("Ctrl+Right stops at a dash", "Ctrl+Right", {3, 0}, {3, 4});
    move("Ctrl+Left to the word before", "Ctrl+Left", {0, 9}, {0, 4});
    move("Ctrl+Left at a row's start", "Ctrl+Left", {3, 0}, {2, 1});
    select("Shift+Right", "Shift+Right", {0, 0}, {0, 1});
    select("Shift+Left over a line break", "Shift+Left", {3, 0}, {2, 1});
    select("Shift+Down", "Shift+Down", {0, 5}, {1, 0});
    // Unlike Up alone, which stays at column 5 on the first row, Shift+Up goes on to the start of
    // the text. Shift+Down on the last row does the same towards the end.
    select("Shift+Up on the first row goes to the start", "Shift+Up", {0, 5}, {0, 0});
    select("Shift+Down on the last row goes to the end", "Shift+Down", {4, 0}, {4, 1});
    select("Shift+Home", "Shift+Home", {3, 5}, {3, 0});
    select("Shift+End", "Shift+End", {3, 2}, {3, 13});
    select("Ctrl+Shift+Home", "Ctrl+Shift+Home", {2, 1}, {0, 0});
    select("Ctrl+Shift+End", "Ctrl+Shift+End", {1, 0}, {4, 1});
    select("Ctrl+Shift+Right", "Ctrl+Shift+Right", {0, 0}, {0, 4});
    add("Shift+Left narrows a selection", KeyRows, "Shift+Left", {0, 2}, {0, 6}, {0, 2}, {0, 5});
    // The caret goes from 2 over the anchor at 3, where the selection is empty for a moment, to 4.
    // The anchor must not move with it.
    add("Shift+Right past the anchor turns the selection", KeyRows, "Shift+Right, Shift+Right",
        {0, 3}, {0, 2}, {0, 3}, {0, 4});
    add("Ctrl+A selects all", KeyRows, "Ctrl+A", {2, 0}, {2, 0}, {0, 0}, {4, 1});
    // Without any rows {0, 0} is still the caret's place, and no key may move it from there.
    move("no rows: Right", "Right", {0, 0}, {0, 0}, {});
    move("no rows: Ctrl+End", "Ctrl+End", {0, 0}, {0, 0}, {});
    add("no rows: Ctrl+A", {}, "Ctrl+A", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    move("empty rows: Down", "Down, Down", {0, 0}, {2, 0}, {"", "", ""});
    const QStringList side10 = pictureOfSide(10);
    const QStringList side100 = pictureOfSide(100);
    // How far a page goes depends on the face's line height: these are as the reference has them.
    const GridPosition asReference {-1, -1};
    // The negative row marks a position that isn't fixed here: keysMoveTheCaret then asks only
    // that the caret moved and that it agrees with the reference.
    move("Page Down", "PgDown", {0, 3}, asReference, side10);
    move("Page Down twice", "PgDown, PgDown", {0, 3}, asReference, side10);
    move("Page Up from the end", "PgUp", {27, 3}, asReference, side10);
    move("Page Down then Up", "PgDown, PgUp", {2, 3}, {2, 3}, side10);
    select("Shift+Page Down", "Shift+PgDown", {1, 4}, asReference, side10);
    select("Shift+Page Up", "Shift+PgUp", {20, 4}, asReference, side10);
    move("Page Down on a tall picture", "PgDown, PgDown, PgDown", {5, 30}, asReference, side100);
    // The picture of side 100 has rows 0 to 297, and the rows used here end at column 298, too
    // wide and too tall for the view, so these rows test the scroll bars along with the caret.
    move("End of a wide row scrolls right", "End", {150, 0}, {150, 298}, side100);
    move("Ctrl+End scrolls to the bottom", "Ctrl+End", {3, 3}, {297, 298}, side100);
    move("Ctrl+Home scrolls back", "Ctrl+End, Ctrl+Home", {3, 3}, {0, 0}, side100);
    move("Down past the view scrolls", "Down, Down, Down, Down", {14, 0}, {18, 0}, side100);
    move("Up past the view scrolls", "Ctrl+End, Up, Up, Up", {0, 0}, {294, 298}, side100);
    // Right to left the view follows the caret as far along the bar, which runs from the right.
    move("End of a wide row scrolls right", "End", {150, 0}, {150, 298}, side100, true);
    move("Home after End scrolls back", "End, Home", {150, 0}, {150, 0}, side100, true);
    move("Ctrl+End scrolls to the bottom", "Ctrl+End", {3, 3}, {297, 298}, side100, true);
    move("Ctrl+Home scrolls back", "Ctrl+End, Ctrl+Home", {3, 3}, {0, 0}, side100, true);
    // Right still goes to higher columns in a right-to-left layout: Home takes the caret to 0,
    // then three steps take it to 3 while the anchor stays at 0.
    add("Home and Shift+Right thrice on a wide picture", pictureOfSide(150),
        "Home, Shift+Right, Shift+Right, Shift+Right", {0, 20}, {0, 20}, {0, 0}, {0, 3}, true);
}

// Brings both boxes to the same selection and scroll place, types the keys into both, then
// compares the positions in the text, the scroll bars and the caret's place on screen.
void TestGridKeys::keysMoveTheCaret()
{
    QFETCH(QStringList, rows);
    QFETCH(QKeySequence, keys);
    QFETCH(GridPosition, anchorBefore);
    QFETCH(GridPosition, caretBefore);
    QFETCH(GridPosition, anchorAfter);
    QFETCH(GridPosition, caretAfter);
    QFETCH(bool, rightToLeft);
    // Declared before the pair, so that it is in place when the boxes are built and is destroyed
    // only after them.
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), linesOf(rows));
    TextGrid &grid = *pair.grid;
    // From the top, as a plain text box opens: the grid opens a large picture at its middle.
    pair.scrollBoth([](const QScrollBar &bar) { return bar.minimum(); });
    grid.setSelection(anchorBefore, caretBefore);
    // Makes sure the starting place exists as given. Had the grid put the caret elsewhere, the
    // result after the keys would say nothing about this row.
    QCOMPARE(grid.anchor(), anchorBefore);
    QCOMPARE(grid.caret(), caretBefore);
    pair.selectInReferenceAsInGrid();
    pair.settle();
    // The bars have to agree before the keys, or a difference after them couldn't be laid to the
    // keys.
    compareBars(pair.grid, pair.reference);
    pair.typeInBoth(keys);
    // As the plain text box moves, and the view follows the caret as far as it does.
    const QTextCursor reference = pair.reference->textCursor();
    // Both offsets are turned into row and column by the grid's content, so that a failure names a
    // place in the rows rather than a bare offset.
    QCOMPARE(grid.content().positionOf(caretOffset(grid)),
             grid.content().positionOf(reference.position()));
    QCOMPARE(grid.content().positionOf(anchorOffset(grid)),
             grid.content().positionOf(reference.anchor()));
    if (caretAfter.row >= 0)
        QCOMPARE(grid.caret(), caretAfter);
    else
        QCOMPARE_NE(grid.caret(), caretBefore);
    // An anchor left open needs no check of its own here, as it was compared with the reference's
    // above.
    if (anchorAfter.row >= 0)
        QCOMPARE(grid.anchor(), anchorAfter);
    pair.settle();
    compareBars(pair.grid, pair.reference);
    const QPoint caret = pair.grid->cellRect(grid.caret()).topLeft();
    QCOMPARE(caret, pair.reference->cursorRect().topLeft());
    // Agreeing with the reference isn't enough: both could have the caret outside the view, so
    // this is asked separately.
    QVERIFY2(
        pair.grid->viewport()->rect().contains(caret),
        qPrintable(
            QStringLiteral("the caret at %1, %2 is out of view").arg(caret.x()).arg(caret.y())));
}

// The box takes no tab: Tab and Shift+Tab go on to the next control and the one before.
void TestGridKeys::tabMovesTheFocusOn()
{
    // The focus order is elsewhere, grid, reference. The grid is in the middle, so both directions
    // can be tried from it.
    Pair pair(memoLook(), picture(4));
    pair.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window));
    pair.grid->setFocus();
    QTRY_VERIFY(pair.grid->hasFocus());
    QTest::keyClick(pair.grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pair.reference);
    QTest::keyClick(pair.reference, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), pair.grid);
    QTest::keyClick(pair.grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), pair.elsewhere);
    // A box that took the tab as text would show it here.
    QCOMPARE(rowsOf(pair.grid->content().lines()), pictureOfSide(4));
}

void TestGridKeys::keysChangeNothing_data()
{
    QTest::addColumn<QKeySequence>("keys");
    // Four keys, as many as one sequence holds.
    QTest::newRow("typing") << QKeySequence("X, Y, Space, 1");
    QTest::newRow("Delete") << QKeySequence("Delete");
    QTest::newRow("Backspace") << QKeySequence("Backspace");
    QTest::newRow("Ctrl+V") << QKeySequence("Ctrl+V");
    QTest::newRow("Shift+Insert") << QKeySequence("Shift+Insert");
    QTest::newRow("Ctrl+X") << QKeySequence("Ctrl+X");
    QTest::newRow("Shift+Delete") << QKeySequence("Shift+Delete");
    QTest::newRow("Ctrl+Z") << QKeySequence("Ctrl+Z");
    QTest::newRow("Return") << QKeySequence("Return");
}

// No key changes the text, the selection or what is on the clipboard.
void TestGridKeys::keysChangeNothing()
{
    QFETCH(QKeySequence, keys);
    Pair pair(memoLook(), picture(4));
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Text that isn't in the selection, so that a paste would show in the rows and a cut or copy
    // on the clipboard.
    clipboard->setText("pasted");
    // Not empty, as Delete, Backspace and the cutting keys need something they could remove.
    pair.grid->setSelection({2, 1}, {5, 4});
    pair.selectInReferenceAsInGrid();
    const std::pair<qsizetype, qsizetype> selection = pair.grid->selection();
    pair.typeInBoth(keys);
    QCOMPARE(rowsOf(pair.grid->content().lines()), pictureOfSide(4));
    QCOMPARE(pair.grid->selection(), selection);
    QCOMPARE(clipboard->text(), QString("pasted"));
    QCOMPARE(pair.reference->toPlainText(), pictureOfSide(4).join(u'\n'));
    // The selection was set forwards, from row 2 to row 5, so its first offset is the anchor.
    QCOMPARE(pair.reference->textCursor().anchor(), int(selection.first));
}

// The class with Q_OBJECT is in a .cpp file, so moc's output for it is included at the end, where
// the class is already defined.
QTEST_MAIN(TestGridKeys)
#include "test_grid_keys.moc"
