// The picture box's text, layout and control with no widget: a font of 8 × 16-pixel cells made
// up here, so that every offset, place and point can be worked out by hand.

#include "grid_support.h"
#include "vcl/grid/control.h"
#include "vcl/grid/layout.h"
#include "vcl/grid/text.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>

using vcl::GridControl;
using vcl::GridLayout;
using vcl::GridMetrics;
using vcl::GridPosition;
using vcl::GridSelection;
using vcl::GridText;
using namespace vcl::grid_units;

// Feeds positions, points, key presses and mouse steps to the text, layout and control classes and
// compares the results with figures worked out by hand. The first tests call the text, word and
// layout functions directly. The key and mouse tests go through View, which owns a text, a scroll
// position and the control, answers the control's requests and counts two of them. Each table row
// builds its own objects, so no caret, scroll or click state passes from one row to the next.
// GridSelection is registered as a metatype here because the key table has a column of that type.
Q_DECLARE_METATYPE(GridSelection)

namespace {

// pointOf uses this name, but the tables below write the margin out as 4 in their points and
// rectangles, so a change to GridLayout::Margin means working those out again.
constexpr int Margin = GridLayout::Margin;
constexpr int Cell = 8;
constexpr int LineHeight = 16;

// Cells of 8 pixels, lines of 16 with 15 of text.
const GridMetrics Cells = [] {
    // Ascent and descent make 15 pixels of text in a line of 16, which leaves one pixel under each
    // row's text; a hit test below aims at that pixel. Cell, ascent and descent go through
    // fixed(), while the line height and the caret width are plain pixels.
    GridMetrics m;
    m.cell = fixed(Cell);
    m.ascent = fixed(12);
    m.descent = fixed(3);
    m.lineHeight = LineHeight;
    m.caretWidth = 1;
    return m;
}();

// Rows of 7, 0 and 5 characters: a row of two words, an empty row, and a last row shorter than the
// first. At namespace scope they outlive every text attached to them.
const Lines threeRows {"one two", "", "three"};

// The three rows in a view of 200 × 100 pixels, scrolled as asked; centred, the widest row is
// 7 cells wide.
GridLayout layoutOf(const GridText &text, int top, int left, bool centred = false)
{
    // The widest row is written as 7 cells, the length of "one two", and not measured from the
    // text, so it must follow any change to threeRows.
    return {.text = text,
            .metrics = Cells,
            .viewWidth = 200,
            .viewHeight = 100,
            .top = top,
            .left = left,
            .centred = centred,
            .widest = 7 * Cells.cell};
}

// A view of 200 × 100 pixels over the text, scrolled where the control asks, and what the
// control has told it.
class View final : public GridControl::View
{
public:
    // The control member is already built when this body runs, so it starts out over a text that
    // has no lines attached yet.
    View() { text.attach(&threeRows); }

    // Built anew at each call from the current scroll position, so the control sees a scroll it
    // has just asked for the next time it asks for the layout.
    GridLayout layout() const override { return layoutOf(text, top, left); }
    // The top is a row index, held between the first and the last row.
    void scrollToRow(int row) override { top = std::clamp(row, 0, text.lastRow()); }
    // The left is in pixels and has only a lower bound; nothing here stops a scroll past the
    // widest row.
    void scrollToX(int x) override { left = std::max(0, x); }
    // Nothing is drawn or blinks here, so this call and the next need no answer; the tests read
    // the control's selection themselves.
    void selectionChanged(bool, bool) override { }
    void restartBlinking() override { }
    void publishSelection() override
    {
        // A call made while nothing is selected is not counted, so the count stays 0 for a plain
        // click whether or not the control calls at its release.
        if (control.selection().hasSelection())
            ++published;
    }
    // Only counted: no drag runs, so the script's next step reaches the control straight after
    // this returns.
    void startDrag() override { ++drags; }

    GridText text;
    int top = 0, left = 0;
    int published = 0, drags = 0;
    // Given text when it is initialised, so it must stay declared after text; members are
    // initialised in the order of their declaration.
    GridControl control {text, *this};
};

// Where the caret stands before p, halfway down its row, in content coordinates at the top.
QPointF pointOf(GridPosition p)
{
    // The margin is added across but not down: content rows start at 0. Row 2, column 3 gives x =
    // 4 + 3 × 8 = 28 and y = 2 × 16 + 8 = 40. The x is exactly on the edge between two cells, so
    // the nearest caret place is p itself.
    return {qreal(Margin + p.column * Cell), p.row * LineHeight + LineHeight / 2.0};
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data, and runs it once for each
// row that one adds.
class TestGridControl : public QObject
{
    Q_OBJECT

private slots:
    void offsetsAndPlaces_data();
    void offsetsAndPlaces();
    void wordEdges_data();
    void wordEdges();
    void hitTests_data();
    void hitTests();
    void caretAndCells_data();
    void caretAndCells();
    void keysMoveTheCaret_data();
    void keysMoveTheCaret();
    void mouseSelects_data();
    void mouseSelects();
};

void TestGridControl::offsetsAndPlaces_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<GridPosition>("position");
    QTest::addColumn<qsizetype>("offset");
    // Where the offset leads back to: the position, or the nearest place in the text.
    QTest::addColumn<GridPosition>("place");

    // Joined by line breaks these are 7 characters: a and b at 0 and 1, line breaks at 2 and 3,
    // then c, d and e at 4 to 6.
    const Lines rows {"ab", "", "cde"};
    QTest::newRow("the start is offset 0")
        << rows << GridPosition {0, 0} << qsizetype(0) << GridPosition {0, 0};
    QTest::newRow("a row's end is before its line break")
        << rows << GridPosition {0, 2} << qsizetype(2) << GridPosition {0, 2};
    QTest::newRow("an empty row is one line break past the row before")
        << rows << GridPosition {1, 0} << qsizetype(3) << GridPosition {1, 0};
    QTest::newRow("the last row starts after every line break")
        << rows << GridPosition {2, 0} << qsizetype(4) << GridPosition {2, 0};
    // Five letters and two line breaks make 7; the last row adds no break of its own.
    QTest::newRow("the end of the text is its character count")
        << rows << GridPosition {2, 3} << qsizetype(7) << GridPosition {2, 3};
    QTest::newRow("a column past a row's end is its end")
        << rows << GridPosition {0, 9} << qsizetype(2) << GridPosition {0, 2};
    // Only the row is pulled back. Column 1 is kept, so the offset is 4 + 1 = 5.
    QTest::newRow("a row past the last is the last")
        << rows << GridPosition {7, 1} << qsizetype(5) << GridPosition {2, 1};
    QTest::newRow("a place before the start is the start")
        << rows << GridPosition {-1, -1} << qsizetype(0) << GridPosition {0, 0};
    // With no lines there is still one valid place, row 0, column 0.
    QTest::newRow("no lines are one empty row")
        << Lines {} << GridPosition {0, 0} << qsizetype(0) << GridPosition {0, 0};
}

void TestGridControl::offsetsAndPlaces()
{
    QFETCH(const Lines, lines);
    QFETCH(const GridPosition, position);
    QFETCH(const qsizetype, offset);
    QFETCH(const GridPosition, place);

    // The fetched lines are declared before the text attached to them, so they outlive it.
    GridText text;
    text.attach(&lines);
    QCOMPARE(text.offsetOf(position), offset);
    // Goes back from the offset rather than from the position, so a position outside the text must
    // come back as the same place that clamped() gives for it.
    QCOMPARE(text.positionOf(offset), place);
    QCOMPARE(text.clamped(position), place);
}

void TestGridControl::wordEdges_data()
{
    // Columns are places between characters: in "ab, cd" the comma lies between 2 and 3, the space
    // between 3 and 4, and the line ends at 6.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("previousWordStart");
    QTest::addColumn<int>("startOfWord");
    QTest::addColumn<int>("endOfWord");
    QTest::addColumn<int>("nextWordStart");

    // Nothing separates b from the comma, so the word's end and the next word's start are both 2.
    QTest::newRow("at a line's start the word starts there and ends at a comma")
        << "ab, cd" << 0 << 0 << 0 << 2 << 2;
    // The end is 3, but the next start is 4: nextWordStart also passes the space, and endOfWord
    // does not.
    QTest::newRow("a comma is a word of its own") << "ab, cd" << 2 << 0 << 2 << 3 << 4;
    QTest::newRow("on a space the word before is the comma, and none ends there")
        << "ab, cd" << 3 << 2 << 2 << 3 << 4;
    QTest::newRow("on a word's first letter it starts there") << "ab, cd" << 4 << 2 << 4 << 6 << 6;
    QTest::newRow("at the line's end the last word is the one before")
        << "ab, cd" << 6 << 4 << 4 << 6 << 6;
    // From 3 the word before is x at 0, but startOfWord does not reach back over the spaces and
    // stays at 3.
    QTest::newRow("after trailing spaces no word starts before the end")
        << "x  " << 3 << 0 << 3 << 3 << 3;
    QTest::newRow("a run of separators is one word") << "--==" << 0 << 0 << 0 << 4 << 4;
    // previousWordStart goes back to 0 while startOfWord stays at 4. A word of letters at the
    // line's end differs: in "ab, cd" startOfWord goes from 6 back to 4.
    QTest::newRow("back over a run of separators to its start") << "--==" << 4 << 0 << 4 << 4 << 4;
    QTest::newRow("in the middle of a word") << "stop sign" << 2 << 0 << 0 << 4 << 5;
}

void TestGridControl::wordEdges()
{
    QFETCH(const QString, line);
    QFETCH(const int, column);
    // The functions work on a std::string, whose columns match those of the QString only while the
    // table's lines are ASCII.
    const std::string text = line.toStdString();

    // QTEST looks the expected value up by column name, so each string here must match one passed
    // to addColumn.
    QTEST(vcl::previousWordStart(text, column), "previousWordStart");
    QTEST(vcl::startOfWord(text, column), "startOfWord");
    QTEST(vcl::endOfWord(text, column), "endOfWord");
    QTEST(vcl::nextWordStart(text, column), "nextWordStart");
}

void TestGridControl::hitTests_data()
{
    // The top is counted in rows and the left in pixels: 1 scrolls down one row, 8 scrolls right
    // one cell.
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<GridPosition>("position");

    // Rows "one two", "" and "three"; at the top the margin of 4 pixels is above the first row,
    // and each row's text starts 4 pixels in.
    QTest::newRow("the first cell's left edge is the start")
        << 0 << 0 << false << QPoint(4, 8) << GridPosition {0, 0};
    QTest::newRow("left of the text is the row's start")
        << 0 << 0 << false << QPoint(0, 8) << GridPosition {0, 0};
    // At x = 20 the row itself would give column 2; above the text the column is ignored and the
    // result is the start.
    QTest::newRow("the top margin is the first row")
        << 0 << 0 << false << QPoint(20, 1) << GridPosition {0, 0};
    QTest::newRow("a point short of a cell's middle is before the cell")
        << 0 << 0 << false << QPoint(4 + 8 + 3, 8) << GridPosition {0, 1};
    // The edge before this cell is at 12 and its middle at 16. On the tie the result is column 1;
    // one pixel further, in the next row of the table, it is column 2.
    QTest::newRow("a point at a cell's middle goes left")
        << 0 << 0 << false << QPoint(4 + 8 + 4, 8) << GridPosition {0, 1};
    QTest::newRow("a point past a cell's middle is after the cell")
        << 0 << 0 << false << QPoint(4 + 8 + 5, 8) << GridPosition {0, 2};
    QTest::newRow("right of a row's text is its end")
        << 0 << 0 << false << QPoint(150, 8) << GridPosition {0, 7};
    // Row 0 has its text in the first 15 pixels below the margin, so 4 + 15 is the spare pixel
    // under it. The x alone would give column 1, but the result is the end, column 7.
    QTest::newRow("below a row's text and above the next is the row's end")
        << 0 << 0 << false << QPoint(12, 4 + 15) << GridPosition {0, 7};
    QTest::newRow("an empty row has only its start")
        << 0 << 0 << false << QPoint(60, 4 + 16 + 8) << GridPosition {1, 0};
    // The three rows end at 4 + 3 × 16 = 52, so 95 is below them all, and x is ignored again.
    QTest::newRow("below the last row is the end of the text")
        << 0 << 0 << false << QPoint(12, 95) << GridPosition {2, 5};
    QTest::newRow("scrolled down a row, the top of the view is the second row")
        << 1 << 0 << false << QPoint(12, 2) << GridPosition {1, 0};
    // With no margin above, 18 is in the second line shown, which is row 2. Were the margin still
    // there, 18 − 4 = 14 would fall in row 1.
    QTest::newRow("scrolled down a row, the margin has gone")
        << 1 << 0 << false << QPoint(12, 16 + 2) << GridPosition {2, 1};
    QTest::newRow("scrolled right a cell, the view's left edge is past the first cell")
        << 0 << 8 << false << QPoint(4, 8) << GridPosition {0, 1};
    // 200 pixels less the margins leave 192, the widest row 56: the first row starts 68 in.
    QTest::newRow("centred, a row starts halfway along what the view leaves of it")
        << 0 << 0 << true << QPoint(4 + 68, 8) << GridPosition {0, 0};
    // "three" is 40 pixels wide, so it starts (192 − 40) / 2 = 76 in. One cell further is column
    // 1.
    QTest::newRow("centred, a shorter row starts further in")
        << 0 << 0 << true << QPoint(4 + 76 + 8, 4 + 32 + 8) << GridPosition {2, 1};
}

void TestGridControl::hitTests()
{
    QFETCH(const int, top);
    QFETCH(const int, left);
    QFETCH(const bool, centred);
    QFETCH(const QPoint, point);

    GridText text;
    text.attach(&threeRows);
    const GridLayout layout = layoutOf(text, top, left, centred);
    // The table's points are in view coordinates, while hitTest takes content coordinates, so the
    // point has to be mapped first.
    QTEST(layout.hitTest(layout.mapToContents(point)), "position");
}

void TestGridControl::caretAndCells_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<GridPosition>("position");
    QTest::addColumn<QRect>("caret");
    QTest::addColumn<QRect>("cell");

    // Both rectangles take the full line height of 16, not the 15 of text; the caret is as wide as
    // the metrics' caretWidth, 1.
    QTest::newRow("at the top the first row is below the margin")
        << 0 << GridPosition {0, 0} << QRect(4, 4, 1, 16) << QRect(4, 4, 8, 16);
    // x = 4 + 3 × 8 = 28 and y = 4 + 2 × 16 = 36.
    QTest::newRow("each column a cell further right, each row a line further down")
        << 0 << GridPosition {2, 3} << QRect(28, 36, 1, 16) << QRect(28, 36, 8, 16);
    // The two differ on purpose here: the caret rectangle takes column 4 as given, 4 + 4 × 8 = 36,
    // while the cell rectangle first pulls it back to column 0 of the empty row, at 4.
    QTest::newRow("a cell past a row's end is the row's last place")
        << 0 << GridPosition {1, 4} << QRect(36, 20, 1, 16) << QRect(4, 20, 8, 16);
    // Row 2 is one below the top row, so y is 16 with no margin added; the margin across stays.
    QTest::newRow("scrolled down, the top row is at the top")
        << 1 << GridPosition {2, 1} << QRect(12, 16, 1, 16) << QRect(12, 16, 8, 16);
    // Two rows above the top is −2 × 16 = −32: rows out of view still get a rectangle instead of
    // an empty one.
    QTest::newRow("scrolled down, a row above is above the view")
        << 2 << GridPosition {0, 0} << QRect(4, -32, 1, 16) << QRect(4, -32, 8, 16);
}

void TestGridControl::caretAndCells()
{
    QFETCH(const int, top);
    QFETCH(const GridPosition, position);
    QFETCH(const QRect, cell);

    GridText text;
    text.attach(&threeRows);
    const GridLayout layout = layoutOf(text, top, 0);
    QTEST(layout.caretRect(position), "caret");
    QCOMPARE(layout.cellRect(position), cell);
    // Goes from the cell's rectangle back to the cell. The place is clamped because the rectangle
    // was: for row 1, column 4 the answer is column 0. In the last table row the centre has a
    // negative y, so cellAt must also answer above the view.
    QCOMPARE(layout.cellAt(cell.center()), text.clamped(position));
}

void TestGridControl::keysMoveTheCaret_data()
{
    QTest::addColumn<GridSelection>("from");
    // A QKeySequence holds at most four key presses, separated by commas, so a longer script does
    // not fit in one row.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<GridPosition>("anchor");
    QTest::addColumn<GridPosition>("caret");

    // Anchor and caret at the same place: a caret with nothing selected.
    const auto at = [](int row, int column) { return GridSelection::at({row, column}); };
    // Rows "one two", "" and "three".
    QTest::newRow("right moves a character on")
        << at(0, 0) << QKeySequence("Right") << GridPosition {0, 1} << GridPosition {0, 1};
    QTest::newRow("right at a row's end goes to the next row's start")
        << at(0, 7) << QKeySequence("Right") << GridPosition {1, 0} << GridPosition {1, 0};
    QTest::newRow("left at a row's start goes to the end of the row above")
        << at(1, 0) << QKeySequence("Left") << GridPosition {0, 7} << GridPosition {0, 7};
    QTest::newRow("left at the start stays")
        << at(0, 0) << QKeySequence("Left") << GridPosition {0, 0} << GridPosition {0, 0};
    QTest::newRow("ctrl+right goes past the word and the space after it")
        << at(0, 0) << QKeySequence("Ctrl+Right") << GridPosition {0, 4} << GridPosition {0, 4};
    QTest::newRow("ctrl+right at a row's end goes to the next row")
        << at(0, 7) << QKeySequence("Ctrl+Right") << GridPosition {1, 0} << GridPosition {1, 0};
    QTest::newRow("ctrl+left goes back to the word's start")
        << at(0, 7) << QKeySequence("Ctrl+Left") << GridPosition {0, 4} << GridPosition {0, 4};
    QTest::newRow("down to an empty row goes to its start")
        << at(0, 5) << QKeySequence("Down") << GridPosition {1, 0} << GridPosition {1, 0};
    // Passing through the empty row puts the caret in column 0, yet the second press reaches
    // column 5, so the control has to remember the column across moves up and down.
    QTest::newRow("down and down again keeps to the column it started from")
        << at(0, 5) << QKeySequence("Down, Down") << GridPosition {2, 5} << GridPosition {2, 5};
    QTest::newRow("up from the first row stays")
        << at(0, 3) << QKeySequence("Up") << GridPosition {0, 3} << GridPosition {0, 3};
    QTest::newRow("end goes to the row's end")
        << at(0, 1) << QKeySequence("End") << GridPosition {0, 7} << GridPosition {0, 7};
    QTest::newRow("home goes to the row's start")
        << at(2, 4) << QKeySequence("Home") << GridPosition {2, 0} << GridPosition {2, 0};
    QTest::newRow("ctrl+end goes to the end of the text")
        << at(0, 1) << QKeySequence("Ctrl+End") << GridPosition {2, 5} << GridPosition {2, 5};
    QTest::newRow("ctrl+home goes to the start of the text")
        << at(2, 4) << QKeySequence("Ctrl+Home") << GridPosition {0, 0} << GridPosition {0, 0};
    QTest::newRow("shift+right selects a character")
        << at(0, 0) << QKeySequence("Shift+Right") << GridPosition {0, 0} << GridPosition {0, 1};
    // Without Shift the same key leaves the caret at column 3; with it the caret goes on to the
    // start of the text.
    QTest::newRow("shift+up on the first row selects to the start")
        << at(0, 3) << QKeySequence("Shift+Up") << GridPosition {0, 3} << GridPosition {0, 0};
    QTest::newRow("shift+down on the last row selects to the end")
        << at(2, 1) << QKeySequence("Shift+Down") << GridPosition {2, 1} << GridPosition {2, 5};
    // The two Shift presses select columns 0 to 2. The plain press only drops the selection at its
    // end, so the caret is at 2 and not 3.
    QTest::newRow("right with a selection goes to its end")
        << at(0, 0) << QKeySequence("Shift+Right, Shift+Right, Right") << GridPosition {0, 2}
        << GridPosition {0, 2};
    // The selection runs back from 5 to 3, and the plain press stops at its start, 3, without
    // going on to 2.
    QTest::newRow("left with a selection goes to its start")
        << at(0, 5) << QKeySequence("Shift+Left, Shift+Left, Left") << GridPosition {0, 3}
        << GridPosition {0, 3};
    // Starts from the caret at 7 and goes to 4, the start of "two"; the selection's start at 1
    // plays no part.
    QTest::newRow("ctrl+left with a selection moves from the caret")
        << GridSelection {{0, 1}, {0, 7}} << QKeySequence("Ctrl+Left") << GridPosition {0, 4}
        << GridPosition {0, 4};
}

void TestGridControl::keysMoveTheCaret()
{
    QFETCH(const GridSelection, from);
    QFETCH(const QKeySequence, keys);

    View view;
    view.control.setSelection(from);
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination key = keys[i];
        const QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        // The key must be reported as handled even where the caret cannot move, as with Left at
        // the start of the text.
        QVERIFY(view.control.caretMoveKeyEvent(event));
    }
    QTEST(view.control.selection().anchor, "anchor");
    QTEST(view.control.selection().caret, "caret");
}

void TestGridControl::mouseSelects_data()
{
    // Steps separated by ';', each a kind and a place: "press 0 1" presses the left button where
    // the caret stands before row 0, column 1.
    QTest::addColumn<QString>("script");
    QTest::addColumn<GridPosition>("anchor");
    QTest::addColumn<GridPosition>("caret");
    // The times a selection went to the primary selection, and drags started.
    QTest::addColumn<int>("published");
    QTest::addColumn<int>("drags");

    // Rows "one two", "" and "three". A double-click comes as a press, a release, the double
    // click and its release, as Qt sends one.
    const QString twice = QStringLiteral("press 0 1; release 0 1; double 0 1; release 0 1");
    QTest::newRow("a click puts the caret there and selects nothing")
        << "press 0 5; release 0 5" << GridPosition {0, 5} << GridPosition {0, 5} << 0 << 0;
    QTest::newRow("a drag selects from the press to the mouse, published at the release")
        << "press 0 1; move 2 3; release 2 3" << GridPosition {0, 1} << GridPosition {2, 3} << 1
        << 0;
    // The script ends with the button still down, so there is a selection but it has not been
    // published.
    QTest::newRow("shift+click selects from the caret")
        << "press 0 1; release 0 1; shift 2 2" << GridPosition {0, 1} << GridPosition {2, 2} << 0
        << 0;
    // The double-click and its release count as one publication between them, not two.
    QTest::newRow("a double-click selects the word and publishes it")
        << twice << GridPosition {0, 0} << GridPosition {0, 3} << 1 << 0;
    QTest::newRow("a double-click on an empty row selects nothing")
        << "press 1 0; release 1 0; double 1 0; release 1 0" << GridPosition {1, 0}
        << GridPosition {1, 0} << 0 << 0;
    // Row 0, column 6 is inside "two", so the selection grows to that word's end at 7, and the
    // grown selection is published too.
    QTest::newRow("a drag after a double-click selects whole words")
        << "press 0 1; release 0 1; double 0 1; move 0 6; release 0 6" << GridPosition {0, 0}
        << GridPosition {0, 7} << 2 << 0;
    // No release follows the double-click, so both publications come from it and the moves. The
    // first move goes back over "one"; the second returns to "two" and must leave just that word,
    // from 4 to 7.
    QTest::newRow("a drag back into the first word selects it again")
        << "press 0 5; release 0 5; double 0 5; move 0 1; move 0 6" << GridPosition {0, 4}
        << GridPosition {0, 7} << 2 << 0;
    // The row's line break is selected by putting the caret at the start of the next row, {1, 0}.
    QTest::newRow("a triple-click selects the row and its line break")
        << twice + "; press 0 1; release 0 1" << GridPosition {0, 0} << GridPosition {1, 0} << 2
        << 0;
    // Row 2 has no line break after it, so whole rows end at its last column, 5.
    QTest::newRow("a drag after a triple-click selects whole rows")
        << twice + "; press 0 1; move 2 1; release 2 1" << GridPosition {0, 0}
        << GridPosition {2, 5} << 3 << 0;
    QTest::newRow("a press after a double-click, away from it, is no triple-click")
        << twice + "; press 2 1; release 2 1" << GridPosition {2, 1} << GridPosition {2, 1} << 1
        << 0;
    // Column 3 is the selection's end and still counts as on it. It is 2 cells, 16 pixels, from
    // the double-click, so the press is not taken for a triple-click.
    QTest::newRow("a click on the selection puts the caret there")
        << twice + "; press 0 3; release 0 3" << GridPosition {0, 3} << GridPosition {0, 3} << 1
        << 0;
    // The drag leaves "one" selected, and the release at row 2 does not move the caret there.
    QTest::newRow("a press on the selection and a move away drags it, selection and all")
        << twice + "; press 0 3; move 2 4; release 2 4" << GridPosition {0, 0}
        << GridPosition {0, 3} << 1 << 1;
    QTest::newRow("the right button is not the control's")
        << "press 0 1; release 0 1; right 2 2" << GridPosition {0, 1} << GridPosition {0, 1} << 0
        << 0;
}

void TestGridControl::mouseSelects()
{
    QFETCH(const QString, script);

    View view;
    GridControl &control = view.control;
    for (const QString &step : script.split(u';')) {
        // Skipping empty parts drops the blank that follows each ';', leaving the kind, the row
        // and the column.
        const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(words.size(), 3);
        const QString &kind = words[0];
        const QPointF point = pointOf({words[1].toInt(), words[2].toInt()});
        // The control's answer is checked as well as its effect: a left press must be reported as
        // handled, and a right press as not.
        if (kind == u"press")
            QVERIFY(control.mousePressEvent(Qt::LeftButton, Qt::NoModifier, point));
        else if (kind == u"shift")
            QVERIFY(control.mousePressEvent(Qt::LeftButton, Qt::ShiftModifier, point));
        else if (kind == u"right")
            QVERIFY(!control.mousePressEvent(Qt::RightButton, Qt::NoModifier, point));
        else if (kind == u"move")
            control.mouseMoveEvent(point);
        else if (kind == u"release")
            control.mouseReleaseEvent(Qt::LeftButton, point);
        else if (kind == u"double")
            QVERIFY(control.mouseDoubleClickEvent(Qt::LeftButton, point));
        else
            QFAIL(qPrintable("no such step: " + step));
    }
    QTEST(control.selection().anchor, "anchor");
    QTEST(control.selection().caret, "caret");
    QTEST(view.published, "published");
    QTEST(view.drags, "drags");
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestGridControl)
#include "test_grid_control.moc"
