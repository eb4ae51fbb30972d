// The grid scrolls as the plain text box it replaced scrolls: the same bars, ranges and steps,
// wheel, arrows and page areas.

#include "failed_at.h"
#include "grid_harness.h"
#include "press_fixture.h"

#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

using vcl::GridPosition;
using vcl::TextGrid;

// Puts the grid and the plain text box side by side in a Pair, moves both alike and requires them
// to end in the same state. The movement comes from setting the bars directly, from wheel events
// or from clicks on parts of a bar; compareBars() and compareViews() then judge the result. Each
// test takes its cases from the slot named after it with _data, which Qt Test runs first, and
// builds a fresh Pair for every row, so no scroll position carries over. Each test makes its
// LaidOut object before the Pair, so the direction object is destroyed after the boxes.
class TestGridScrolling : public GridTestCase
{
    Q_OBJECT

private slots:
    void scrollBarsAsBefore_data();
    void scrollBarsAsBefore();
    void wheelScrolls_data();
    void wheelScrolls();
    void barsArrowsAndPageAreas_data();
    void barsArrowsAndPageAreas();
};

void TestGridScrolling::scrollBarsAsBefore_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("rightToLeft");
    const QSize memo = memoLook().size();
    struct Case
    {
        const char *name;
        QStringList rows;
        QSize size;
        // When false, the case gets a left-to-right row only.
        bool alsoRightToLeft;
    };
    const Case cases[] = {
        {"side 10", pictureOfSide(10), memo, true},
        {"side 100", pictureOfSide(100), memo, true},
        {"side 40 in a tall box", pictureOfSide(40), QSize(200, 500), true},
        {"unequal rows in a small box", Unequal, QSize(120, 80), true},
        {"many unequal rows", manyUnequalRows(), memo, false},
        {"no rows", {}, memo, false},
        {"one row wider than the box", {QString(90, u'#')}, memo, true},
        {"rows that just fill the height", QStringList(15, "row"), QSize(200, 230), false},
    };
    // Five of the eight cases also run right to left, which makes 13 rows; directionName() goes
    // into the row's name to tell the two runs of a case apart.
    for (const Case &c : cases)
        for (bool rightToLeft : {false, true})
            if (!rightToLeft || c.alsoRightToLeft)
                QTest::addRow("%s%s", c.name, directionName(rightToLeft))
                    << c.rows << c.size << rightToLeft;
}

// Compares the bars twice, as first laid out and again at the far end, since equal ranges at the
// start don't show that both boxes stop at the same place.
void TestGridScrolling::scrollBarsAsBefore()
{
    QFETCH(QStringList, rows);
    QFETCH(QSize, size);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), linesOf(rows), true, size);
    // Both bars must show in every case, even with no rows and so nothing to scroll.
    QVERIFY(pair.grid->verticalScrollBar()->isVisible());
    QVERIFY(pair.grid->horizontalScrollBar()->isVisible());
    compareBars(pair.grid, pair.reference);
    // No scrolling past the end: the bars stop where the last row and column show.
    pair.scrollBoth([](const QScrollBar &bar) { return bar.maximum() + 100; });
    pair.settle();
    compareBars(pair.grid, pair.reference);
    // With no rows the views are not compared; the bars and the shots still are.
    if (!rows.isEmpty())
        compareViews(pair);
    // An empty list would give row -1, so it is held at 0; 15 rows give 14.
    const int last = std::max(0, int(rows.size()) - 1);
    // The bottom of a QRect is its last pixel row, so being strictly less than the height means
    // the whole last row is inside the viewport at full scroll.
    QCOMPARE_LT(pair.grid->cellRect({last, 0}).bottom(), pair.grid->viewport()->height());
    compareShots(pair, false);
}

void TestGridScrolling::wheelScrolls_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("modifiers");
    // Both notch counts are signed changes of a bar's value, not directions on the screen, so a
    // right-to-left row expects the same numbers as its left-to-right twin.
    QTest::addColumn<int>("notchesDown");
    QTest::addColumn<int>("notchesRight");
    // Shift turning the wheel sideways is the grid's own: the plain text box pages with it.
    QTest::addColumn<bool>("asReference");
    QTest::addColumn<bool>("rightToLeft");
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
    // Adds one row, or two when alsoRightToLeft is set. The modifiers travel through the table as
    // an int and become Qt::KeyboardModifiers again when the event is built.
    const auto add = [](const char *name, QPoint angle, int modifiers, int down, int right,
                        bool asReference, bool alsoRightToLeft = false) {
        for (bool rightToLeft : {false, true})
            if (!rightToLeft || alsoRightToLeft)
                QTest::addRow("%s%s", name, directionName(rightToLeft))
                    << angle << modifiers << down << right << asReference << rightToLeft;
    };
    add("a notch down", QPoint(0, -120), none, 1, 0, true, true);
    add("a notch up", QPoint(0, 120), none, -1, 0, true);
    add("two notches down", QPoint(0, -240), none, 2, 0, true);
    add("half a notch twice", QPoint(0, -60), none, 1, 0, true);
    // Right to left the bar's value counts from the right: the same notch moves the view the
    // other way, in both boxes.
    add("horizontal wheel right", QPoint(-120, 0), none, 0, 1, true, true);
    add("horizontal wheel left", QPoint(120, 0), none, 0, -1, true, true);
    // Ctrl zooms the grid instead: test_grid_zoom has it.
    add("Shift and a notch down", QPoint(0, -120), shift, 0, 1, false, true);
    add("Shift and a notch up", QPoint(0, 120), shift, 0, -1, false);
}

// Checks the grid against fixed numbers first and against the plain text box only where
// asReference is set. Half a notch is an angle of 60, below 120, so it is sent twice and must add
// up to one notch: 2 × 60 = 120.
void TestGridScrolling::wheelScrolls()
{
    QFETCH(QPoint, angle);
    QFETCH(int, modifiers);
    QFETCH(int, notchesDown);
    QFETCH(int, notchesRight);
    QFETCH(bool, asReference);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), picture(100));
    // Half a notch is sent twice: a fine wheel adds up its steps.
    const int times = std::abs(angle.x() + angle.y()) < 120 ? 2 : 1;
    // Starting halfway leaves room to scroll either way; at an end of the range a notch towards it
    // would move nothing.
    pair.scrollBoth(halfway);
    const int top = pair.grid->verticalScrollBar()->value();
    const int left = pair.grid->horizontalScrollBar()->value();
    for (QAbstractScrollArea *box : pair.boxes()) {
        // The grid comes first in boxes(), so leaving the loop here means it has had its wheel
        // events and the reference gets none.
        if (box == pair.reference && !asReference)
            break;
        const QPointF at = box->viewport()->rect().center();
        for (int i = 0; i < times; ++i) {
            // The pixel delta is left empty, so the boxes have only the angle to go by.
            QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), {}, angle, Qt::NoButton,
                              Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
            // sendEvent() delivers the event before it returns, so the bars can be read right
            // after the loop.
            QCoreApplication::sendEvent(box->viewport(), &wheel);
        }
    }
    // The number of lines per notch is a setting of the platform, so it is read rather than
    // assumed. The vertical bar moves by one per line: with 3 lines, two notches down add 6.
    const int lines = QApplication::wheelScrollLines();
    QCOMPARE(pair.grid->verticalScrollBar()->value() - top, notchesDown * lines);
    // The horizontal bar moves by its single step for each line, so the expected change is
    // multiplied by that step.
    QCOMPARE(pair.grid->horizontalScrollBar()->value() - left,
             notchesRight * lines * pair.grid->horizontalScrollBar()->singleStep());
    if (asReference) {
        compareBars(pair.grid, pair.reference);
        compareViews(pair);
    }
}

// Gives 24 rows: 4 parts by 2 click counts for the vertical bar, and twice that for the horizontal
// one, which alone is also run right to left.
void TestGridScrolling::barsArrowsAndPageAreas_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("rightToLeft");
    const std::pair<const char *, QStyle::SubControl> parts[] = {
        {"arrow forward", QStyle::SC_ScrollBarAddLine},
        {"arrow back", QStyle::SC_ScrollBarSubLine},
        {"page forward", QStyle::SC_ScrollBarAddPage},
        {"page back", QStyle::SC_ScrollBarSubPage},
    };
    // Right to left the horizontal bar runs from the right: its arrows and page areas trade
    // places.
    for (bool vertical : {true, false})
        for (const auto &[name, part] : parts)
            for (int clicks : {1, 3})
                for (bool rightToLeft : {false, true})
                    if (!rightToLeft || !vertical)
                        QTest::addRow("%s bar, %s, %d clicks%s",
                                      vertical ? "vertical" : "horizontal", name, clicks,
                                      directionName(rightToLeft))
                            << vertical << int(part) << clicks << rightToLeft;
}

void TestGridScrolling::barsArrowsAndPageAreas()
{
    QFETCH(bool, vertical);
    QFETCH(int, part);
    QFETCH(int, clicks);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), picture(100));
    pair.scrollBoth(halfway);
    // Only the grid's bar is watched here; compareBars() ties the reference to it afterwards.
    QScrollBar *bar = vertical ? pair.grid->verticalScrollBar() : pair.grid->horizontalScrollBar();
    const int before = bar->value();
    for (QAbstractScrollArea *box : pair.boxes()) {
        const FailedAt at(pair.nameOf(box));
        for (int i = 0; i < clicks; ++i)
            clickOn(vertical ? box->verticalScrollBar() : box->horizontalScrollBar(),
                    QStyle::SubControl(part));
    }
    // Without this check, clicks that moved neither box would still leave the two equal and the
    // test would pass.
    QCOMPARE_NE(bar->value(), before);
    compareBars(pair.grid, pair.reference);
    compareViews(pair);
    pair.settle();
    compareShots(pair, false);
}

// QTEST_MAIN supplies main(). The moc output is included below because the Q_OBJECT class is
// declared in a source file rather than a header.
QTEST_MAIN(TestGridScrolling)
#include "test_grid_scrolling.moc"
