// The grid's mouse as the plain text box it replaced has it: selections by clicks and drags, the
// view scrolled by a drag outside, and points and places found alike.

#include "failed_at.h"
#include "grid_harness.h"
#include "press_fixture.h"

#include <QDrag>
#include <QTest>
#include <QTimer>

using vcl::GridPosition;
using vcl::TextGrid;

class TestGridMouse : public GridTestCase
{
    Q_OBJECT

private slots:
    void mouseSelects_data();
    void mouseSelects();
    void dragOutsideScrolls();
    void dragOfTheSelectionEndsThePress();
    void dragOutsideScrollsSideways_data();
    void dragOutsideScrollsSideways();
    void pointToPlace_data();
    void pointToPlace();
    void placeToPoint_data();
    void placeToPoint();
    void selectedText_data();
    void selectedText();
};

void TestGridMouse::mouseSelects_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("selected");
    const QStringList rows {"alpha beta, gamma", "", "delta", "epsilon zeta eta theta"};
    const auto add = [&](const char *name, const char *script, const char *selected) {
        QTest::newRow(name) << rows << QString(script) << QString(selected);
    };
    add("drag along a row", "press 0 2; move 0 4; move 0 5; release 0 5", "pha");
    add("drag over rows", "press 0 6; move 1 0; move 2 3; release 2 3", "beta, gamma\n\ndel");
    add("drag backwards", "press 2 3; move 0 6; release 0 6", "beta, gamma\n\ndel");
    add("drag past a row's end", "press 2 1; move 2 99; release 2 99", "elta");
    add("drag below the last row", "press 3 8; move 9 0; release 9 0", "zeta eta theta");
    add("a click ends a selection", "press 0 2; move 0 5; release 0 5; click 3 1", "");
    add("a double-click selects a word", "dclick 0 7", "beta");
    add("a double-click on a comma", "dclick 0 10", ",");
    add("a double-click past a row's end", "dclick 2 99", "delta");
    add("a double-click on an empty row", "dclick 1 0", "");
    add("a triple-click selects a row and its line break", "dclick 2 1; click 2 1", "delta\n");
    add("a triple-click on the last row", "dclick 3 2; click 3 2", "epsilon zeta eta theta");
    add("a triple-click then a drag takes whole rows",
        "dclick 2 1; press 2 1; move 0 3; release 0 3", "alpha beta, gamma\n\ndelta\n");
    add("Shift+click extends", "click 0 2; shiftclick 2 3", "pha beta, gamma\n\ndel");
    add("Shift+click backwards", "click 2 3; shiftclick 0 2", "pha beta, gamma\n\ndel");
    add("Shift+click extends a double-click by words", "dclick 0 7; shiftclick 3 9",
        "beta, gamma\n\ndelta\nepsilon ");
    add("a drag after a double-click goes by words", "dpress 0 7; move 0 14; release 0 14",
        "beta, ");
    add("a drag after a double-click goes back by words", "dpress 3 9; move 3 2; release 3 2",
        "epsilon zeta");
}

void TestGridMouse::mouseSelects()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, script);
    QFETCH(QString, selected);
    Pair pair(memoLook(), linesOf(rows));
    runMouse(pair.grid->viewport(), *pair.grid, script);
    runMouse(pair.reference->viewport(), *pair.grid, script);
    QCOMPARE(qt(pair.grid->selectedText()), selectedInReference(*pair.reference));
    const QTextCursor reference = pair.reference->textCursor();
    QCOMPARE(caretOffset(*pair.grid), qsizetype(reference.position()));
    QCOMPARE(anchorOffset(*pair.grid), qsizetype(reference.anchor()));
    QCOMPARE(qt(pair.grid->selectedText()), selected);
}

// Held below the box, the mouse drags the selection on and the view with it, until let go.
void TestGridMouse::dragOutsideScrolls()
{
    Pair pair(memoLook(), picture(100));
    TextGrid &grid = *pair.grid;
    QWidget *viewport = grid.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointOn(grid, 2, 3));
    const QPoint below(viewport->width() / 2, viewport->height() + 30);
    QCursor::setPos(viewport->mapToGlobal(below));
    QTest::mouseMove(viewport, below);
    if (QCursor::pos() != viewport->mapToGlobal(below))
        QSKIP("this platform has no cursor to place");
    QTRY_COMPARE_GE(grid.verticalScrollBar()->value(), 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    const int stopped = grid.verticalScrollBar()->value();
    QCOMPARE(grid.anchor(), GridPosition({2, 3}));
    // The caret is on the row just below the view, and the selection reaches it.
    QCOMPARE_GT(grid.caret().row, stopped);
    QVERIFY(grid.hasSelection());
    QTest::qWait(300);
    QCOMPARE(grid.verticalScrollBar()->value(), stopped);
    // Above the box it goes back up. A click on the selection first ends it, so that the press
    // after it starts a new one rather than a drag of the old.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointOn(grid, stopped + 2, 3));
    QVERIFY(!grid.hasSelection());
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointOn(grid, stopped + 2, 3));
    const QPoint above(viewport->width() / 2, -30);
    QCursor::setPos(viewport->mapToGlobal(above));
    QTest::mouseMove(viewport, above);
    QTRY_COMPARE_LT(grid.verticalScrollBar()->value(), stopped - 1);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, above);
    QCOMPARE_LT(grid.caret(), grid.anchor());
}

// Counts the objects other than widgets made children of a widget.
class ChildrenMade : public QObject
{
public:
    explicit ChildrenMade(QObject *parent) { parent->installEventFilter(this); }
    int objects = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded &&
            !static_cast<QChildEvent *>(event)->child()->isWidgetType())
            ++objects;
        return false;
    }
};

// A drag of the selection out of the box takes the rest of the press, its release included:
// once it has ended, nothing of the press starts another drag or scrolls the view on, though
// the mouse stays below the box. (The timer that scrolls while the mouse is held outside began
// once the drag had ended, and from then on started a drag with no button held.)
void TestGridMouse::dragOfTheSelectionEndsThePress()
{
    Pair pair(memoLook(), picture(100));
    TextGrid &grid = *pair.grid;
    QWidget *viewport = grid.viewport();
    grid.selectAll();
    const QPoint below(viewport->width() / 2, viewport->height() + 30);
    QCursor::setPos(viewport->mapToGlobal(below));
    if (QCursor::pos() != viewport->mapToGlobal(below))
        QSKIP("this platform has no cursor to place");
    // Each drag is a QDrag made the viewport's child, its only child that is not a widget.
    ChildrenMade drags(viewport);
    // Where the platform runs a drag of its own, its loop ends on a release to the window.
    QWindow *window = grid.window()->windowHandle();
    const QPoint belowInWindow = viewport->mapTo(grid.window(), below);
    QTimer dropper;
    connect(&dropper, &QTimer::timeout, [window, belowInWindow] {
        QTest::mouseRelease(window, Qt::LeftButton, {}, belowInWindow);
    });
    dropper.start(50);
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointOn(grid, 2, 3));
    QTest::mouseMove(viewport, below);
    const int top = grid.verticalScrollBar()->value();
    QTest::qWait(500);
    dropper.stop();
    QCOMPARE(grid.verticalScrollBar()->value(), top);
    QCOMPARE(drags.objects, 1);
    QVERIFY(grid.hasSelection());
}

void TestGridMouse::dragOutsideScrollsSideways_data()
{
    QTest::addColumn<bool>("toTheLeft");
    QTest::addColumn<bool>("rightToLeft");
    for (bool toTheLeft : {true, false})
        for (bool rightToLeft : {false, true})
            QTest::addRow("%s%s", toTheLeft ? "left of the box" : "right of the box",
                          directionName(rightToLeft))
                << toTheLeft << rightToLeft;
}

// Held beside the box, the mouse scrolls the view and takes the selection the way the plain text
// box takes them; right to left, its bar's value counts from the right.
void TestGridMouse::dragOutsideScrollsSideways()
{
    QFETCH(bool, toTheLeft);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), picture(100));
    pair.scrollBoth(halfway);
    pair.settle();
    compareViews(pair);
    QStringList went;
    for (QAbstractScrollArea *box : pair.boxes()) {
        const FailedAt at(pair.nameOf(box));
        QWidget *viewport = box->viewport();
        QScrollBar *bar = box->horizontalScrollBar();
        const int before = bar->value();
        const QPoint from = viewport->rect().center();
        const QPoint beside(toTheLeft ? -90 : viewport->width() + 90, from.y());
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QCursor::setPos(viewport->mapToGlobal(beside));
        QTest::mouseMove(viewport, beside);
        if (QCursor::pos() != viewport->mapToGlobal(beside))
            QSKIP("this platform has no cursor to place");
        // Far enough that the caret is past the anchor, whichever way the view goes.
        QTRY_VERIFY(std::abs(bar->value() - before) > viewport->width());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, beside);
        const bool caretFirst = box == pair.grid
            ? pair.grid->caret() < pair.grid->anchor()
            : pair.reference->textCursor().position() < pair.reference->textCursor().anchor();
        went << QStringLiteral("the bar's value %1, the caret %2 the anchor")
                    .arg(bar->value() < before ? "falls" : "rises",
                         caretFirst ? "before" : "after");
    }
    QCOMPARE(went.value(0), went.value(1));
}

void TestGridMouse::pointToPlace_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("rightToLeft");
    const QStringList side40 = pictureOfSide(40);
    const QStringList side10 = pictureOfSide(10);
    const QPoint points[] = {{0, 0},   {4, 4},     {5, 5},     {10, 12},   {60, 30},
                             {61, 30}, {62, 30},   {63, 30},   {150, 100}, {300, 3},
                             {2, 150}, {100, 190}, {100, 207}, {295, 207}, {-5, -5}};
    struct Case
    {
        const char *name;
        QStringList rows;
        bool centre, scrolled;
        bool rightToLeft = false;
    };
    const Case cases[] = {
        {"side 10", side10, true, false},
        {"side 10 scrolled", side10, true, true},
        {"side 40", side40, true, false},
        {"side 40 scrolled", side40, true, true},
        {"unequal rows", Unequal, true, false},
        {"unequal rows from the left", Unequal, false, false},
        {"no rows", {}, true, false},
        {"side 40", side40, true, false, true},
        {"side 40 scrolled", side40, true, true, true},
        {"unequal rows", Unequal, true, false, true},
    };
    for (const Case &c : cases)
        for (const QPoint &p : points)
            QTest::addRow("%s%s, (%d, %d)", c.name, directionName(c.rightToLeft), p.x(), p.y())
                << c.rows << c.centre << c.scrolled << p << c.rightToLeft;
}

// A point finds the place a click there puts the caret, as the plain text box finds it.
void TestGridMouse::pointToPlace()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, centre);
    QFETCH(bool, scrolled);
    QFETCH(QPoint, point);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), linesOf(rows), centre);
    if (scrolled) {
        pair.scrollBoth([](const QScrollBar &bar) {
            return bar.maximum() / (bar.orientation() == Qt::Vertical ? 2 : 3);
        });
        pair.settle();
    }
    const GridPosition place = pair.grid->positionAt(point);
    QCOMPARE(pair.grid->content().offsetOf(place),
             qsizetype(pair.reference->cursorForPosition(point).position()));
    // The cell under the point is the one whose rectangle holds it.
    const GridPosition cell = pair.grid->cellAt(point);
    const QRect rect = pair.grid->cellRect(cell);
    if (rect.contains(point))
        QCOMPARE(pair.grid->cellAt(rect.center()), cell);
}

void TestGridMouse::placeToPoint_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<GridPosition>("place");
    QTest::addColumn<GridPosition>("shownAs");
    const QStringList side10 = pictureOfSide(10);
    QTest::newRow("first cell") << side10 << true << GridPosition {0, 0} << GridPosition {0, 0};
    QTest::newRow("a middle cell")
        << side10 << true << GridPosition {14, 13} << GridPosition {14, 13};
    QTest::newRow("a row's end") << side10 << true << GridPosition {27, 28}
                                 << GridPosition {27, 28};
    QTest::newRow("past a row's end")
        << Unequal << true << GridPosition {0, 9} << GridPosition {0, 1};
    QTest::newRow("an empty row") << Unequal << true << GridPosition {1, 0} << GridPosition {1, 0};
    QTest::newRow("past the last row")
        << Unequal << false << GridPosition {9, 3} << GridPosition {4, 3};
    QTest::newRow("before the first row")
        << Unequal << false << GridPosition {-3, -3} << GridPosition {0, 0};
    QTest::newRow("from the left")
        << Unequal << false << GridPosition {2, 7} << GridPosition {2, 7};
}

// A place's cell is where the plain text box puts its caret, and the point finds the place again.
void TestGridMouse::placeToPoint()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, centre);
    QFETCH(GridPosition, place);
    QFETCH(GridPosition, shownAs);
    Pair pair(memoLook(), linesOf(rows), centre);
    const QRect cell = pair.grid->cellRect(place);
    QCOMPARE(cell.size(), pair.grid->cellSize());
    QCOMPARE(pair.grid->cellRect(shownAs), cell);
    QTextCursor cursor(pair.reference->document());
    cursor.setPosition(int(pair.grid->content().offsetOf(shownAs)));
    const QRect caret = pair.reference->cursorRect(cursor);
    QCOMPARE(cell.left(), caret.left());
    QCOMPARE(cell.top(), caret.top());
    QCOMPARE(pair.grid->positionAt(cell.topLeft() + QPoint(1, 1)), shownAs);
    const auto &lines = pair.grid->content().lines();
    if (std::size_t(shownAs.column) < lines[std::size_t(shownAs.row)].size())
        QCOMPARE(pair.grid->cellAt(cell.center()), shownAs);
}

void TestGridMouse::selectedText_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<GridPosition>("anchor");
    QTest::addColumn<GridPosition>("caret");
    QTest::addColumn<QString>("text");
    const QStringList rows {"abc", "", "defgh", "ij"};
    const auto add = [&](const char *name, GridPosition anchor, GridPosition caret,
                         const char *text, const QStringList &shown) {
        QTest::newRow(name) << shown << anchor << caret << QString(text);
    };
    add("empty", {2, 2}, {2, 2}, "", rows);
    add("inside a row", {2, 1}, {2, 4}, "efg", rows);
    add("reversed", {2, 4}, {2, 1}, "efg", rows);
    add("a whole row", {2, 0}, {2, 5}, "defgh", rows);
    add("a row with its line break", {2, 0}, {3, 0}, "defgh\n", rows);
    add("over an empty row", {0, 1}, {2, 2}, "bc\n\nde", rows);
    add("reversed over rows", {2, 2}, {0, 1}, "bc\n\nde", rows);
    add("past the end of a short row", {0, 9}, {2, 1}, "\n\nd", rows);
    add("to past the end of a short row", {2, 3}, {3, 7}, "gh\nij", rows);
    add("past the last row", {3, 1}, {8, 5}, "j", rows);
    add("everything", {0, 0}, {3, 2}, "abc\n\ndefgh\nij", rows);
    add("empty rows", {0, 0}, {2, 0}, "\n\n", {"", "", ""});
    add("no rows", {0, 0}, {3, 3}, "", {});
}

void TestGridMouse::selectedText()
{
    QFETCH(QStringList, rows);
    QFETCH(GridPosition, anchor);
    QFETCH(GridPosition, caret);
    QFETCH(QString, text);
    Pair pair(memoLook(), linesOf(rows));
    pair.grid->setSelection(anchor, caret);
    QCOMPARE(qt(pair.grid->selectedText()), text);
    QCOMPARE(pair.grid->hasSelection(), !text.isEmpty());
    const auto [start, end] = pair.grid->selection();
    QCOMPARE(end - start, text.size());
    QCOMPARE(qt(pair.grid->content().text(end, start)), text);
    pair.selectInReferenceAsInGrid();
    QCOMPARE(selectedInReference(*pair.reference), text);
}

QTEST_MAIN(TestGridMouse)
#include "test_grid_mouse.moc"
