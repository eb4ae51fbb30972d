/*
 * Tests a read-only grid of text rows by setting it beside a plain text box, the reference, and
 * asking both the same things. A test builds a Pair, which holds the window, the two boxes and a
 * third control to park the focus on, then scrolls, selects, clicks or types in both and compares
 * scroll bars, visible parts, selections or pixel shots. Many tests also hold fixed expected
 * values, so that a mistake shared by both boxes would still show. Layout, focus and scrolling
 * partly settle through events, so the tests settle the pair or wait for a condition before they
 * read a result.
 */
#include "failed_at.h"
#include "grid_harness.h"
#include "main_form/main_form.h"
#include "press_fixture.h"
#include "vcl/grid/text_grid.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

using vcl::GridPosition;
using vcl::TextGrid;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for its namesake, which then runs once for each row and reads the columns with
// QFETCH under the same names and types. initTestCase() and cleanupTestCase() run once around the
// whole set, cleanup() after each row, also after one that failed.
class TestTextGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void looksAsBefore_data();
    void looksAsBefore();
    void otherLinesLookAsBefore_data();
    void otherLinesLookAsBefore();
    void centredOnlyWhenTheWidestRowFits_data();
    void centredOnlyWhenTheWidestRowFits();
    void coloursAsBefore_data();
    void coloursAsBefore();

    void scrollBarsAsBefore_data();
    void scrollBarsAsBefore();
    void wheelScrolls_data();
    void wheelScrolls();
    void barsArrowsAndPageAreas_data();
    void barsArrowsAndPageAreas();

    void caretShowsWhileFocused();
    void caretBlinks();
    void keysMoveTheCaret_data();
    void keysMoveTheCaret();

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

    void copies_data();
    void copies();
    void clipboardOutlivesTheLines();
    void primarySelection_data();
    void primarySelection();
    void contextMenu_data();
    void contextMenu();
    void contextMenuFromTheKeyboard();

    void tabMovesTheFocusOn();
    void keysChangeNothing_data();
    void keysChangeNothing();
};

void TestTextGrid::initTestCase()
{
    // A steady caret, so that each shot has it in the same state.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

// Eight sides, each scrolled or not and focused or not, give 32 rows left to right. Right to left
// is added for sides 10 and 100 only, 8 rows more, and the two turned rows bring the table to 42.
void TestTextGrid::looksAsBefore_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("rightToLeft");
    // Laid out left to right when shown, then turned.
    QTest::addColumn<bool>("turned");
    for (int side : {3, 4, 10, 17, 18, 40, 100, 2000})
        for (bool scrolled : {false, true})
            for (bool focused : {false, true})
                // Right to left on a picture that fits and on one wider than the box.
                for (bool rightToLeft : {false, true})
                    if (!rightToLeft || side == 10 || side == 100)
                        QTest::addRow("side %d%s%s%s", side, scrolled ? ", scrolled" : "",
                                      focused ? ", focused" : "", directionName(rightToLeft))
                            << side << scrolled << focused << rightToLeft << false;
    // These rows have both rightToLeft and turned set: the pair starts left to right and is turned
    // while it is showing, so what is tested is the change and not the first layout.
    for (bool scrolled : {false, true})
        QTest::addRow("side 100%s, turned right to left", scrolled ? ", scrolled" : "")
            << 100 << scrolled << false << true << true;
}

// Compares the bars' ranges first, then moves the bars, then compares what shows. The halfway
// value is worked out from each box's own bar, so the boxes can show the same part only if their
// ranges agree.
void TestTextGrid::looksAsBefore()
{
    QFETCH(int, side);
    QFETCH(bool, scrolled);
    QFETCH(bool, focused);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, turned);
    // Declared before the pair, so that the boxes are built under this direction and are gone
    // before the object is. In a turned row it starts out left to right.
    const LaidOut direction(rightToLeft && !turned);
    Pair pair(memoLook(), picture(side));
    std::optional<LaidOut> turnedDirection;
    if (turned) {
        // Scrolled a third of the way before, to show another part after.
        pair.scrollBoth([](const QScrollBar &bar) { return bar.maximum() / 3; });
        pair.settle();
        // The second direction is set on top of the first while the pair is alive. The optional is
        // declared after the pair and so is destroyed before it.
        turnedDirection.emplace(true);
    }
    // Both lists come in the same order, so one index picks the same bar in each box.
    const auto bars = barsOf(pair.grid), referenceBars = barsOf(pair.reference);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        QCOMPARE(barValue(bars[i], "maximum", bars[i]->maximum()),
                 barValue(referenceBars[i], "maximum", referenceBars[i]->maximum()));
        QCOMPARE(barValue(bars[i], "page step", bars[i]->pageStep()),
                 barValue(referenceBars[i], "page step", referenceBars[i]->pageStep()));
        if (scrolled) {
            bars[i]->setValue(halfway(*bars[i]));
            referenceBars[i]->setValue(halfway(*referenceBars[i]));
        }
    }
    // Moving a bar changes layout and paint through events; without settling here the shots could
    // still hold the picture from before the scroll.
    pair.settle();
    compareViews(pair);
    compareShots(pair, focused);
}

// The look form is deleted here and not in cleanup(), which runs after each row, because it has to
// last from one test to the next.
void TestTextGrid::cleanupTestCase()
{
    deleteLookForm();
}

// Puts the steady caret back after caretBlinks(), which sets a flash time of its own and may leave
// early on a failure. Emptying the clipboard keeps one row's copied text from passing for the
// result of the next.
void TestTextGrid::cleanup()
{
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QGuiApplication::clipboard()->clear();
}

// selectFrom and selectTo are offsets into the whole text, with one counted for each line break;
// equal values mean no selection. In the wide rows, offset 150 is column 150 of row 0. Row 0 ends
// at 200, "short" starts at 201, the empty row is at 207 and the last row starts at 208, so offset
// 260 is column 52 of row 3.
void TestTextGrid::otherLinesLookAsBefore_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("rightToLeft");
    // The direction comes last and has a default, so the left to right cases can leave it out. The
    // right to left cases repeat earlier names, and the direction's name added to the row's name
    // keeps the two apart.
    struct Case
    {
        const char *name;
        QStringList rows;
        bool centre;
        int from, to;
        bool rightToLeft = false;
    };
    // Rows 0 and 3 are too wide for the box while the two between are short or empty, so scrolling
    // sideways leaves some rows with nothing to show.
    const QStringList wide {QString(200, u'x'), "short", "", QString(150, u'-')};
    const Case cases[] = {
        {"unequal rows, centred", Unequal, true, 0, 0},
        {"unequal rows, from the left", Unequal, false, 0, 0},
        {"empty rows only", {"", "", ""}, true, 0, 0},
        {"one empty row", {""}, true, 0, 0},
        {"no rows", {}, true, 0, 0},
        {"many unequal rows", manyUnequalRows(), true, 0, 0},
        {"rows wider than the box", wide, true, 0, 0},
        {"a selection inside a row", Unequal, true, 8, 20},
        {"a selection over rows and line breaks", Unequal, true, 1, 40},
        {"a selection of empty rows", {"", "", ""}, true, 0, 2},
        {"a selection from the left", Unequal, false, 3, 36},
        {"a selection past a wide row", wide, true, 150, 260},
        {"a selection over many rows", manyUnequalRows(), true, 30, 500},
        {"unequal rows, centred", Unequal, true, 0, 0, true},
        {"unequal rows, from the left", Unequal, false, 0, 0, true},
        {"rows wider than the box", wide, true, 0, 0, true},
        {"a selection past a wide row", wide, true, 150, 260, true},
        {"a selection from the left", Unequal, false, 3, 36, true},
    };
    // The 18 cases are each run with and without scrolling and with and without the focus, 72 rows
    // in all.
    for (const Case &c : cases)
        for (bool scrolled : {false, true})
            for (bool focused : {false, true})
                QTest::addRow("%s%s%s%s", c.name, scrolled ? ", scrolled" : "",
                              focused ? ", focused" : "", directionName(c.rightToLeft))
                    << c.rows << c.centre << c.from << c.to << scrolled << focused << c.rightToLeft;
}

void TestTextGrid::otherLinesLookAsBefore()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, centre);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(bool, scrolled);
    QFETCH(bool, focused);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), linesOf(rows), centre);
    // The same two offsets select in both boxes: the grid wants them as row and column, the
    // reference takes them as they are. Comparing the selected text at once tells a wrong
    // selection from a selection drawn wrongly, which only the shots would show.
    if (selectFrom != selectTo) {
        pair.grid->setSelection(pair.grid->content().positionOf(selectFrom),
                                pair.grid->content().positionOf(selectTo));
        selectInReference(*pair.reference, selectFrom, selectTo);
        QCOMPARE(qt(pair.grid->selectedText()), selectedInReference(*pair.reference));
    }
    // The bars are compared while still at rest, before scrollBoth() moves them, and the pair is
    // settled again after the move for the views and the shots.
    pair.settle();
    compareBars(pair.grid, pair.reference);
    if (scrolled)
        pair.scrollBoth(halfway);
    pair.settle();
    compareViews(pair);
    compareShots(pair, focused);
}

// The widest row just fits, fills the box to the last pixel, or is one character too wide.
void TestTextGrid::centredOnlyWhenTheWidestRowFits_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("centred");
    QTest::newRow("one character to spare") << -1 << true;
    QTest::newRow("fits exactly") << 0 << true;
    QTest::newRow("one character too wide") << 1 << false;
}

// Finds out how many characters fit, then fills the widest row to one fewer, exactly that many or
// one more. The second row, of two characters, shows whether the rows are centred: it starts at
// the margin if not, and well to the right of it if so.
void TestTextGrid::centredOnlyWhenTheWidestRowFits()
{
    QFETCH(int, extra);
    QFETCH(bool, centred);
    // The pair starts without lines because the row's length depends on the width of the viewport,
    // which is known only once the box has been laid out.
    Pair pair(memoLook(), {});
    // One character's advance stands for all of them, which holds for a fixed-width face only.
    const qreal cell = QFontMetricsF(pair.grid->font()).horizontalAdvance(u'0');
    // The text has a margin of 4 pixels on either side, and a part of a cell left over does not
    // count. With a viewport 203 pixels wide and cells of 8, (203 - 8) / 8 is 24.4, so 24
    // characters fit; an extra of 1 makes the row 25 and the centring must stop.
    const int fit = int((pair.grid->viewport()->width() - 2 * 4) / cell);
    // The grid is only told that the pair's lines have changed, while the reference has to be
    // handed them. Leave out either call and that box would go on showing no rows.
    pair.lines = linesOf({QString(fit + extra, u'*'), "**"});
    pair.grid->linesChanged();
    pair.reference->setLines(pair.lines);
    pair.settle();
    // 4 is the left margin again: a row that is not centred starts exactly there, so only a larger
    // value counts as centred.
    QCOMPARE(pair.grid->cellRect({1, 0}).left() > 4, centred);
    compareBars(pair.grid, pair.reference);
    compareShots(pair, false);
}

void TestTextGrid::coloursAsBefore_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("focused") << "focused";
    QTest::newRow("focus elsewhere") << "focus elsewhere";
    QTest::newRow("another window active") << "another window active";
    QTest::newRow("disabled") << "disabled";
}

// Brings each box in turn into the state, since only one control can have the focus at a time, and
// takes its shot there. The two shots must match, and the grid's must also hold the colours
// expected of that state.
void TestTextGrid::coloursAsBefore()
{
    QFETCH(QString, state);
    // Each group in colours of its own, so that a colour from the wrong group shows.
    QPalette palette = memoLook().palette();
    // The four colours stand in the order base, text, highlight, highlighted text, the order in
    // which the loop below reads them by index.
    const std::map<QPalette::ColorGroup, std::array<QColor, 4>> colours {
        {QPalette::Active,
         {QColor(0xfffff0), QColor(0x102030), QColor(0x3050c0), QColor(0xf0f0a0)}},
        {QPalette::Inactive,
         {QColor(0xf0fff0), QColor(0x402010), QColor(0xa0a0a0), QColor(0x202060)}},
        {QPalette::Disabled,
         {QColor(0xe0e0e0), QColor(0x808080), QColor(0xc0a080), QColor(0x606060)}},
    };
    for (const auto &[group, c] : colours) {
        palette.setColor(group, QPalette::Base, c[0]);
        palette.setColor(group, QPalette::Text, c[1]);
        palette.setColor(group, QPalette::Highlight, c[2]);
        palette.setColor(group, QPalette::HighlightedText, c[3]);
    }
    Pair pair(memoLook(), picture(10));
    pair.grid->setPalette(palette);
    pair.reference->setPalette(palette);
    // A selection has to be in view, or the highlight colours would show nowhere.
    pair.grid->setSelection({3, 2}, {12, 20});
    pair.selectInReferenceAsInGrid();
    if (state == "disabled") {
        pair.grid->setEnabled(false);
        pair.reference->setEnabled(false);
    }
    QImage gridShot, referenceShot;
    QWidget other;
    other.resize(100, 100);
    for (QAbstractScrollArea *box : pair.boxes()) {
        const FailedAt at(pair.nameOf(box));
        // Done again for each box, because the round before may have made the other window the
        // active one.
        pair.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        // With another window active, the box is still the focus control of its own window; that
        // is what sets this state apart from the focus being elsewhere. A disabled box cannot take
        // the focus, so that state parks it on the other control.
        QWidget *focus = state == "focused" || state == "another window active"
            ? static_cast<QWidget *>(box)
            : pair.elsewhere;
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        if (state == "another window active") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QTRY_VERIFY(!box->hasFocus());
            other.hide();
        }
        pair.settle();
        (box == pair.grid ? gridShot : referenceShot) = shot(box);
    }
    // A check that fails inside a helper ends only the helper, not this test. Without this the
    // test would go on to compare shots that may be missing.
    if (QTest::currentTestFailed())
        return;
    const QString diff = difference(gridShot, referenceShot);
    // The pictures are kept under the row's name before the comparison, as a failing QCOMPARE
    // leaves the function at once.
    if (!diff.isEmpty())
        keep(QTest::currentDataTag(), gridShot, referenceShot);
    QCOMPARE(diff, QString());
    // And the colours are the ones each state calls for.
    const QPalette::ColorGroup group = state == "disabled" ? QPalette::Disabled
        : state == "another window active"                 ? QPalette::Inactive
                                                           : QPalette::Active;
    // The highlight goes by the focus alone, not by the group the base comes from. With the focus
    // elsewhere the base is the Active #fffff0 but the highlight the Inactive #a0a0a0; in the
    // disabled box the base is #e0e0e0 and the highlight again #a0a0a0.
    const QPalette::ColorGroup highlightGroup =
        state == "focused" ? QPalette::Active : QPalette::Inactive;
    // Wants one pixel of exactly this colour. It is asked about the base and the highlight only,
    // which fill whole areas; smoothed letters may hold few or no pixels of their pure colour.
    const auto shows = [&](const QColor &colour) {
        for (int y = 0; y < gridShot.height(); ++y)
            for (int x = 0; x < gridShot.width(); ++x)
                if (gridShot.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    const auto nowhere = [](const char *what, const QColor &colour) {
        return QStringLiteral("the %1 %2 shows nowhere").arg(what, colour.name());
    };
    QVERIFY2(shows(colours.at(group)[0]), qPrintable(nowhere("base", colours.at(group)[0])));
    QVERIFY2(shows(colours.at(highlightGroup)[2]),
             qPrintable(nowhere("highlight", colours.at(highlightGroup)[2])));
}

// Five of the eight cases also run right to left, which makes 13 rows. The sizes reach from the
// memo's own to boxes so small or tall that one bar or the other has little or nothing to scroll.
void TestTextGrid::scrollBarsAsBefore_data()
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
    for (const Case &c : cases)
        for (bool rightToLeft : {false, true})
            if (!rightToLeft || c.alsoRightToLeft)
                QTest::addRow("%s%s", c.name, directionName(rightToLeft))
                    << c.rows << c.size << rightToLeft;
}

// Both bars must be there in each case, also with no rows or with rows that fit. The bars are
// compared at rest and again after being sent 100 past their maximum; a scroll bar holds its value
// within its range, so both should then stand at the end.
void TestTextGrid::scrollBarsAsBefore()
{
    QFETCH(QStringList, rows);
    QFETCH(QSize, size);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), linesOf(rows), true, size);
    QVERIFY(pair.grid->verticalScrollBar()->isVisible());
    QVERIFY(pair.grid->horizontalScrollBar()->isVisible());
    compareBars(pair.grid, pair.reference);
    // No scrolling past the end: the bars stop where the last row and column show.
    pair.scrollBoth([](const QScrollBar &bar) { return bar.maximum() + 100; });
    pair.settle();
    compareBars(pair.grid, pair.reference);
    if (!rows.isEmpty())
        compareViews(pair);
    // With no rows this gives row 0 instead of -1.
    const int last = std::max(0, int(rows.size()) - 1);
    // bottom() is the last pixel inside the rectangle, so being less than the height means that
    // the last row shows whole at the end of the scroll. A bar that stopped a row short would fail
    // here.
    QCOMPARE_LT(pair.grid->cellRect({last, 0}).bottom(), pair.grid->viewport()->height());
    compareShots(pair, false);
}

// Angles are in the wheel's own unit, 120 to a notch, and negative turns down or right. The
// expected notches count in terms of the bar's value, so they keep their sign right to left as
// well.
void TestTextGrid::wheelScrolls_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("notchesDown");
    QTest::addColumn<int>("notchesRight");
    // Shift turning the wheel sideways is the grid's own: the plain text box pages with it.
    QTest::addColumn<bool>("asReference");
    QTest::addColumn<bool>("rightToLeft");
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    // Adds the left to right row, and the right to left one only where asked for.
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
    // Ctrl would zoom, which text of a pixel size does not: neither box moves.
    add("Ctrl and a notch down", QPoint(0, -120), ctrl, 0, 0, true);
    add("Shift and a notch down", QPoint(0, -120), shift, 0, 1, false, true);
    add("Shift and a notch up", QPoint(0, 120), shift, 0, -1, false);
}

// Sends the wheel to both boxes from the same start and reads how far the bars went. An angle
// whose sum is under 120 is sent twice: -60 twice makes one notch, and a box that dropped the
// first half would not move at all.
void TestTextGrid::wheelScrolls()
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
    // From the middle there is room both ways; from the top a notch up would be cut off and look
    // like a wheel that does nothing.
    pair.scrollBoth(halfway);
    const int top = pair.grid->verticalScrollBar()->value();
    const int left = pair.grid->horizontalScrollBar()->value();
    for (QAbstractScrollArea *box : pair.boxes()) {
        // The grid comes first in boxes(), so leaving the loop here skips the reference alone.
        if (box == pair.reference && !asReference)
            break;
        const QPointF at = box->viewport()->rect().center();
        for (int i = 0; i < times; ++i) {
            // The pixel distance is left empty, so the angle is what the box has to go by.
            // sendEvent() returns after the event has been handled, so the bars can be read
            // straight after the loop.
            QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), {}, angle, Qt::NoButton,
                              Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(box->viewport(), &wheel);
        }
    }
    // The vertical bar counts rows, the horizontal one pixels. With 3 lines to a notch, two
    // notches down must add 6 to the vertical value; one to the right must add 3 single steps,
    // which is 60 if a step is 20 pixels.
    const int lines = QApplication::wheelScrollLines();
    QCOMPARE(pair.grid->verticalScrollBar()->value() - top, notchesDown * lines);
    QCOMPARE(pair.grid->horizontalScrollBar()->value() - left,
             notchesRight * lines * pair.grid->horizontalScrollBar()->singleStep());
    if (asReference) {
        compareBars(pair.grid, pair.reference);
        compareViews(pair);
    }
}

// Four parts clicked once or three times make 8 rows for the vertical bar and 16 for the
// horizontal one, which alone is run right to left as well.
void TestTextGrid::barsArrowsAndPageAreas_data()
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

void TestTextGrid::barsArrowsAndPageAreas()
{
    QFETCH(bool, vertical);
    QFETCH(int, part);
    QFETCH(int, clicks);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), picture(100));
    // The middle leaves a page area on either side of the slider to click on, and room for three
    // pages each way.
    pair.scrollBoth(halfway);
    QScrollBar *bar = vertical ? pair.grid->verticalScrollBar() : pair.grid->horizontalScrollBar();
    const int before = bar->value();
    for (QAbstractScrollArea *box : pair.boxes()) {
        const FailedAt at(pair.nameOf(box));
        for (int i = 0; i < clicks; ++i)
            clickOn(vertical ? box->verticalScrollBar() : box->horizontalScrollBar(),
                    QStyle::SubControl(part));
    }
    // If neither bar had moved, the comparisons below would find the two boxes in agreement, so
    // the grid's bar has to prove first that the clicks reached it.
    QCOMPARE_NE(bar->value(), before);
    compareBars(pair.grid, pair.reference);
    compareViews(pair);
    pair.settle();
    compareShots(pair, false);
}

// Takes a shot without the focus, one with it and one without it again. The first two may differ
// only where the caret stands, and the last must equal the first, so the caret leaves nothing
// behind.
void TestTextGrid::caretShowsWhileFocused()
{
    Pair pair(memoLook(), linesOf(Unequal));
    pair.grid->setCaret({2, 5});
    pair.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window));
    // The focus is put elsewhere first, so that the first shot is sure to be without a caret
    // whatever had the focus when the window opened.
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
    // Turns the cell into the shot's pixels, rounding outwards so that a cell edge within a pixel
    // keeps that pixel. At a scale of 1.5, a cell from 10 to 17 begins at floor(15) = 15 and ends
    // at ceil(18 * 1.5) - 1 = 26; the 1 is added and taken off because right() is the last pixel
    // inside.
    const QRect cell(QPoint(qFloor(logical.left() * scale), qFloor(logical.top() * scale)),
                     QPoint(qCeil((logical.right() + 1) * scale) - 1,
                            qCeil((logical.bottom() + 1) * scale) - 1));
    // Starts empty and grows to the smallest rectangle around the changed pixels, so a single
    // stray pixel far from the caret stretches it out of bounds.
    QRect changed;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    QVERIFY2(changed.isValid(), "the focus changed no pixel");
    // The caret may begin one pixel left of the cell and reach two unscaled pixels into it. With
    // the cell at 15 and a scale of 1.5, the changed columns must lie between 14 and 18.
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

// Watches the caret by taking shot after shot and comparing each with one taken without the focus.
// The flash time is the whole cycle, so 400 ms means 200 on and 200 off. It has to be set before
// the grid gets the focus, so that the blinking starts with it.
void TestTextGrid::caretBlinks()
{
    const int flashTime = 400;
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
    Pair pair(memoLook(), linesOf(Unequal));
    pair.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window));
    pair.grid->setFocus();
    QTRY_VERIFY(pair.grid->hasFocus());
    // The picture without a caret, taken once, is the measure for all later shots. It is good only
    // as long as nothing but the caret changes in the viewport.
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
    // Runs for 1000 ms, five halves of the flash time. The caret starts out shown and should
    // change at about 200, 400, 600 and 800 ms, hence at least four changes.
    while (clock.elapsed() < 5 * flashTime / 2) {
        QTest::qWait(5);
        const bool now = shown();
        if (now != was)
            changes.push_back(clock.elapsed());
        was = now;
    }
    QCOMPARE_GE(changes.size(), std::size_t(4));
    // Only the time between changes is judged. The first stretch began with the focus, before the
    // clock was started, so its length is not known.
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const qint64 gap = changes[i] - changes[i - 1];
        // A half of 200 ms may come out as anything between 130 and 300. The longer side allows
        // for a late timer and for the time a shot takes.
        QVERIFY2(gap > flashTime / 2 - 70 && gap < flashTime / 2 + 100,
                 qPrintable(QString("%1 ms between changes").arg(gap)));
    }
    // Without the focus it stays off.
    pair.elsewhere->setFocus();
    QTRY_VERIFY(pair.elsewhere->hasFocus());
    // A whole flash time covers a shown half and a hidden half, so a caret still blinking would be
    // caught whatever its phase.
    for (clock.start(); clock.elapsed() < flashTime; QTest::qWait(10))
        QVERIFY2(
            !shown(),
            qPrintable(
                QStringLiteral("the caret shows %1 ms after the focus left").arg(clock.elapsed())));
}

// Places are {row, column}, and a column equal to the row's length is its end. As the expected
// places tell, the rows of KeyRows are 14, 0, 1, 13 and 1 characters long, so {0, 14} is the end
// of the first row and {4, 1} the end of the text.
void TestTextGrid::keysMoveTheCaret_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<GridPosition>("anchorBefore");
    QTest::addColumn<GridPosition>("caretBefore");
    QTest::addColumn<GridPosition>("anchorAfter");
    QTest::addColumn<GridPosition>("caretAfter");
    QTest::addColumn<bool>("rightToLeft");
    const auto add = [](const char *name, const QStringList &rows, const char *keys,
                        GridPosition anchorBefore, GridPosition caretBefore,
                        GridPosition anchorAfter, GridPosition caretAfter,
                        bool rightToLeft = false) {
        QTest::addRow("%s%s", name, directionName(rightToLeft))
            << rows << QKeySequence(keys) << anchorBefore << caretBefore << anchorAfter
            << caretAfter << rightToLeft;
    };
    // For a key that leaves no selection: anchor and caret are together both before and after.
    const auto move = [&](const char *name, const char *keys, GridPosition before,
                          GridPosition after, const QStringList &rows = KeyRows,
                          bool rightToLeft = false) {
        add(name, rows, keys, before, before, after, after, rightToLeft);
    };
    // For a key that starts a selection from a bare caret: the anchor stays where the caret was
    // and the caret alone goes on.
    const auto select = [&](const char *name, const char *keys, GridPosition before,
                            GridPosition after, const QStringList &rows = KeyRows) {
        add(name, rows, keys, before, before, before, after);
    };
    move("Right moves on one", "Right", {0, 0}, {0, 1});
    move("Right at a row's end goes to the next row", "Right", {0, 14}, {1, 0});
    move("Right at the end stays", "Right", {4, 1}, {4, 1});
    move("Left at a row's start goes to the row before's end", "Left", {2, 0}, {1, 0});
    move("Left at the start stays", "Left", {0, 0}, {0, 0});
    add("Left with a selection goes to its start", KeyRows, "Left", {0, 2}, {0, 6}, {0, 2}, {0, 2});
    add("Right with a selection goes to its end", KeyRows, "Right", {0, 6}, {0, 2}, {0, 6}, {0, 6});
    move("Down to an empty row", "Down", {0, 5}, {1, 0});
    // The rows are centred, so one place along x is a different column in each. Row 3 is a
    // character shorter than row 0 and starts half a cell further right: column 5 of row 0 is 4.5
    // in row 3 and comes out as 4. The x is kept on the way through the empty row and the short
    // one, which would otherwise pull the caret to the middle.
    move("Down thrice keeps to the x", "Down, Down, Down", {0, 5}, {3, 4});
    move("Down to a short centred row keeps to the x", "Down, Down", {0, 5}, {2, 0});
    // The same half cell the other way: column 6 of row 3 lies at 6.5 in row 0 and comes out as 6.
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
    // With Shift the caret goes on to the start of the text where a bare Up stays put, as two rows
    // above in this table expect of column 5; Shift+Down on the last row does the same towards the
    // end.
    select("Shift+Up on the first row goes to the start", "Shift+Up", {0, 5}, {0, 0});
    select("Shift+Down on the last row goes to the end", "Shift+Down", {4, 0}, {4, 1});
    select("Shift+Home", "Shift+Home", {3, 5}, {3, 0});
    select("Shift+End", "Shift+End", {3, 2}, {3, 13});
    select("Ctrl+Shift+Home", "Ctrl+Shift+Home", {2, 1}, {0, 0});
    select("Ctrl+Shift+End", "Ctrl+Shift+End", {1, 0}, {4, 1});
    select("Ctrl+Shift+Right", "Ctrl+Shift+Right", {0, 0}, {0, 4});
    add("Shift+Left narrows a selection", KeyRows, "Shift+Left", {0, 2}, {0, 6}, {0, 2}, {0, 5});
    // The caret goes from 2 to 3, where it meets the anchor and nothing is selected, and on to 4.
    // The anchor stays at 3 throughout.
    add("Shift+Right past the anchor turns the selection", KeyRows, "Shift+Right, Shift+Right",
        {0, 3}, {0, 2}, {0, 3}, {0, 4});
    add("Ctrl+A selects all", KeyRows, "Ctrl+A", {2, 0}, {2, 0}, {0, 0}, {4, 1});
    move("no rows: Right", "Right", {0, 0}, {0, 0}, {});
    move("no rows: Ctrl+End", "Ctrl+End", {0, 0}, {0, 0}, {});
    add("no rows: Ctrl+A", {}, "Ctrl+A", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    move("empty rows: Down", "Down, Down", {0, 0}, {2, 0}, {"", "", ""});
    const QStringList side10 = pictureOfSide(10);
    const QStringList side100 = pictureOfSide(100);
    // How far a page goes depends on the face's line height: these are as the reference has them.
    const GridPosition asReference {-1, -1};
    // A negative row marks a place that is checked against the reference only. move() hands the
    // mark on as anchor and caret both, while select() hands it on as the caret alone, so the
    // Shift+Page rows still check that the anchor has not moved.
    move("Page Down", "PgDown", {0, 3}, asReference, side10);
    move("Page Down twice", "PgDown, PgDown", {0, 3}, asReference, side10);
    move("Page Up from the end", "PgUp", {27, 3}, asReference, side10);
    // The place after a page down and a page up is known whatever the length of a page, so it can
    // be written out.
    move("Page Down then Up", "PgDown, PgUp", {2, 3}, {2, 3}, side10);
    select("Shift+Page Down", "Shift+PgDown", {1, 4}, asReference, side10);
    select("Shift+Page Up", "Shift+PgUp", {20, 4}, asReference, side10);
    move("Page Down on a tall picture", "PgDown, PgDown, PgDown", {5, 30}, asReference, side100);
    // Side 100 has 298 rows, and the rows reached here end at column 298, which is far outside the
    // box both ways. The keys must therefore scroll the view as well as move the caret.
    move("End of a wide row scrolls right", "End", {150, 0}, {150, 298}, side100);
    move("Ctrl+End scrolls to the bottom", "Ctrl+End", {3, 3}, {297, 298}, side100);
    move("Ctrl+Home scrolls back", "Ctrl+End, Ctrl+Home", {3, 3}, {0, 0}, side100);
    move("Down past the view scrolls", "Down, Down, Down, Down", {14, 0}, {18, 0}, side100);
    // Ctrl+End goes to {297, 298} and three rows up from there is 294; the column is kept as these
    // rows are equally long.
    move("Up past the view scrolls", "Ctrl+End, Up, Up, Up", {0, 0}, {294, 298}, side100);
    // Right to left the view follows the caret as far along the bar, which runs from the right.
    move("End of a wide row scrolls right", "End", {150, 0}, {150, 298}, side100, true);
    move("Home after End scrolls back", "End, Home", {150, 0}, {150, 0}, side100, true);
    move("Ctrl+End scrolls to the bottom", "Ctrl+End", {3, 3}, {297, 298}, side100, true);
    move("Ctrl+Home scrolls back", "Ctrl+End, Ctrl+Home", {3, 3}, {0, 0}, side100, true);
    add("Home and Shift+Right thrice on a wide picture", pictureOfSide(150),
        "Home, Shift+Right, Shift+Right, Shift+Right", {0, 20}, {0, 20}, {0, 0}, {0, 3}, true);
}

// Starts both boxes from the same selection, types the same keys in both, and compares anchor,
// caret, bars and the caret's place on screen. Where the table names places, the grid must match
// those too.
void TestTextGrid::keysMoveTheCaret()
{
    QFETCH(QStringList, rows);
    QFETCH(QKeySequence, keys);
    QFETCH(GridPosition, anchorBefore);
    QFETCH(GridPosition, caretBefore);
    QFETCH(GridPosition, anchorAfter);
    QFETCH(GridPosition, caretAfter);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), linesOf(rows));
    TextGrid &grid = *pair.grid;
    grid.setSelection(anchorBefore, caretBefore);
    // Makes sure that the grid took the places as given. Had it moved them into the text, the row
    // would be testing another start than its name says.
    QCOMPARE(grid.anchor(), anchorBefore);
    QCOMPARE(grid.caret(), caretBefore);
    pair.selectInReferenceAsInGrid();
    pair.settle();
    compareBars(pair.grid, pair.reference);
    pair.typeInBoth(keys);
    // As the plain text box moves, and the view follows the caret as far as it does.
    const QTextCursor reference = pair.reference->textCursor();
    // Offsets are turned into row and column on both sides so that a failure can be read; equal
    // places here mean equal offsets.
    QCOMPARE(grid.content().positionOf(caretOffset(grid)),
             grid.content().positionOf(reference.position()));
    QCOMPARE(grid.content().positionOf(anchorOffset(grid)),
             grid.content().positionOf(reference.anchor()));
    // For a place left to the reference, the caret must at least have moved; otherwise two boxes
    // that both ignored the key would pass.
    if (caretAfter.row >= 0)
        QCOMPARE(grid.caret(), caretAfter);
    else
        QCOMPARE_NE(grid.caret(), caretBefore);
    if (anchorAfter.row >= 0)
        QCOMPARE(grid.anchor(), anchorAfter);
    pair.settle();
    compareBars(pair.grid, pair.reference);
    // Both points are in viewport coordinates, so they agree only if the caret is on the same
    // character and the view is scrolled by the same amount.
    const QPoint caret = pair.grid->cellRect(grid.caret()).topLeft();
    QCOMPARE(caret, pair.reference->cursorRect().topLeft());
    QVERIFY2(
        pair.grid->viewport()->rect().contains(caret),
        qPrintable(
            QStringLiteral("the caret at %1, %2 is out of view").arg(caret.x()).arg(caret.y())));
}

// A script is a list of steps, each a verb with a row and a column. Columns such as 99 and rows
// such as 9 lie outside the text on purpose. The end of a selection is not part of it: from column
// 2 to column 5 of "alpha" is "pha".
void TestTextGrid::mouseSelects_data()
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
    // The third click is written as a plain click following the double-click. A whole row is taken
    // with its line break, except for the last row, which has none.
    add("a triple-click selects a row and its line break", "dclick 2 1; click 2 1", "delta\n");
    add("a triple-click on the last row", "dclick 3 2; click 3 2", "epsilon zeta eta theta");
    add("a triple-click then a drag takes whole rows",
        "dclick 2 1; press 2 1; move 0 3; release 0 3", "alpha beta, gamma\n\ndelta\n");
    add("Shift+click extends", "click 0 2; shiftclick 2 3", "pha beta, gamma\n\ndel");
    add("Shift+click backwards", "click 2 3; shiftclick 0 2", "pha beta, gamma\n\ndel");
    // The selection keeps the whole of "beta", the word it began with, and its far end goes to the
    // edge of a word: column 9 of row 3 lies in "zeta", and the text ends where that word starts,
    // at column 8.
    add("Shift+click extends a double-click by words", "dclick 0 7; shiftclick 3 9",
        "beta, gamma\n\ndelta\nepsilon ");
    // Column 14 lies in "gamma", which runs from 12 to 17. The selection ends at the nearer edge,
    // 2 columns back and not 3 on, which leaves "beta, ".
    add("a drag after a double-click goes by words", "dpress 0 7; move 0 14; release 0 14",
        "beta, ");
    add("a drag after a double-click goes back by words", "dpress 3 9; move 3 2; release 3 2",
        "epsilon zeta");
}

// Runs one script on both boxes and compares text, caret and anchor. The text alone would not do,
// since a drag backwards selects the same text as one forwards with caret and anchor swapped.
void TestTextGrid::mouseSelects()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, script);
    QFETCH(QString, selected);
    Pair pair(memoLook(), linesOf(rows));
    runMouse(pair.grid->viewport(), *pair.grid, script);
    // The points are worked out from the grid in both runs, so the mouse goes to the same pixels
    // in the reference even if its layout should differ.
    runMouse(pair.reference->viewport(), *pair.grid, script);
    QCOMPARE(qt(pair.grid->selectedText()), selectedInReference(*pair.reference));
    const QTextCursor reference = pair.reference->textCursor();
    QCOMPARE(caretOffset(*pair.grid), qsizetype(reference.position()));
    QCOMPARE(anchorOffset(*pair.grid), qsizetype(reference.anchor()));
    QCOMPARE(qt(pair.grid->selectedText()), selected);
}

// Held below the box, the mouse drags the selection on and the view with it, until let go.
void TestTextGrid::dragOutsideScrolls()
{
    Pair pair(memoLook(), picture(100));
    TextGrid &grid = *pair.grid;
    QWidget *viewport = grid.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointOn(grid, 2, 3));
    const QPoint below(viewport->width() / 2, viewport->height() + 30);
    // The cursor itself is placed, besides sending the move, as the test rests on the mouse
    // staying below the box while no further events come. A platform that does not move its cursor
    // cannot show that, and the test is skipped there.
    QCursor::setPos(viewport->mapToGlobal(below));
    QTest::mouseMove(viewport, below);
    if (QCursor::pos() != viewport->mapToGlobal(below))
        QSKIP("this platform has no cursor to place");
    // The bar counts rows, so this waits until the view has gone on by five without another mouse
    // event.
    QTRY_COMPARE_GE(grid.verticalScrollBar()->value(), 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    const int stopped = grid.verticalScrollBar()->value();
    QCOMPARE(grid.anchor(), GridPosition({2, 3}));
    // The caret is on the row just below the view, and the selection reaches it.
    QCOMPARE_GT(grid.caret().row, stopped);
    QVERIFY(grid.hasSelection());
    // Time enough for a scroll still running after the release to show itself by moving the bar.
    QTest::qWait(300);
    QCOMPARE(grid.verticalScrollBar()->value(), stopped);
    // Above the box it goes back up. A click on the selection first ends it, so that the press
    // after it starts a new one rather than a drag of the old.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointOn(grid, stopped + 2, 3));
    QVERIFY(!grid.hasSelection());
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointOn(grid, stopped + 2, 3));
    // The second half mirrors the first: the press is two rows below the top of the scrolled view,
    // and the drag above the box must bring the view up by at least two rows and put the caret
    // before the anchor.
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
    // The news of a new child goes to its parent, so the parent is what gets watched. The counter
    // does not become a child itself: it lives on the test's stack, and the parent must not delete
    // it.
    explicit ChildrenMade(QObject *parent) { parent->installEventFilter(this); }
    int objects = 0;

protected:
    // The event can come while the child is still being constructed, so nothing is asked of it but
    // whether it is a widget. Returning false lets the event go on to the parent as if nobody had
    // looked.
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
void TestTextGrid::dragOfTheSelectionEndsThePress()
{
    Pair pair(memoLook(), picture(100));
    TextGrid &grid = *pair.grid;
    QWidget *viewport = grid.viewport();
    // With everything selected, the press further down is bound to land on the selection and so
    // begins a drag of it, not a new selection.
    grid.selectAll();
    const QPoint below(viewport->width() / 2, viewport->height() + 30);
    QCursor::setPos(viewport->mapToGlobal(below));
    if (QCursor::pos() != viewport->mapToGlobal(below))
        QSKIP("this platform has no cursor to place");
    // Each drag is a QDrag made the viewport's child, its only child that is not a widget.
    ChildrenMade drags(viewport);
    // Where the platform runs a drag of its own, its loop ends on a release to the window.
    QWindow *window = grid.window()->windowHandle();
    // The release goes to the native window and not to the viewport, so the point has to be given
    // in the window's coordinates.
    const QPoint belowInWindow = viewport->mapTo(grid.window(), below);
    // A drag may run an event loop of its own and keep mouseMove() from returning. A timer still
    // fires inside such a loop, so the release that ends it is sent from there, again and again
    // until the drag has taken one.
    QTimer dropper;
    connect(&dropper, &QTimer::timeout, [window, belowInWindow] {
        QTest::mouseRelease(window, Qt::LeftButton, {}, belowInWindow);
    });
    dropper.start(50);
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointOn(grid, 2, 3));
    QTest::mouseMove(viewport, below);
    // Read only once the move has returned, so that scrolling after the drag is what counts. The
    // half second after it gives a late scroll or a second drag time to start.
    const int top = grid.verticalScrollBar()->value();
    QTest::qWait(500);
    dropper.stop();
    QCOMPARE(grid.verticalScrollBar()->value(), top);
    // Exactly one: none would mean that the press never became a drag and that the test had shown
    // nothing.
    QCOMPARE(drags.objects, 1);
    QVERIFY(grid.hasSelection());
}

void TestTextGrid::dragOutsideScrollsSideways_data()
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
void TestTextGrid::dragOutsideScrollsSideways()
{
    QFETCH(bool, toTheLeft);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), picture(100));
    // From the middle the view can go more than a viewport's width to either side, which the wait
    // below needs.
    pair.scrollBoth(halfway);
    pair.settle();
    compareViews(pair);
    // Holds a sentence for each box instead of numbers. Each box scrolls by its own timer and may
    // get a different distance, so only the way the bar went and the order of caret and anchor can
    // be compared.
    QStringList went;
    for (QAbstractScrollArea *box : pair.boxes()) {
        const FailedAt at(pair.nameOf(box));
        QWidget *viewport = box->viewport();
        QScrollBar *bar = box->horizontalScrollBar();
        const int before = bar->value();
        const QPoint from = viewport->rect().center();
        const QPoint beside(toTheLeft ? -30 : viewport->width() + 30, from.y());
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

// Ten cases at fifteen points make 150 rows. The points 60 to 63 go on pixel by pixel, where an
// error of one pixel in rounding would show; others lie in the margin, near the edges and, at (-5,
// -5), outside the viewport.
void TestTextGrid::pointToPlace_data()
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
void TestTextGrid::pointToPlace()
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
            // Half the way down and a third of the way across, so that mixing up the two bars
            // would show a different part.
            return bar.maximum() / (bar.orientation() == Qt::Vertical ? 2 : 3);
        });
        pair.settle();
    }
    // A place is a gap between characters, not a character: a point in the right half of a cell
    // belongs to the gap after it. positionAt() can therefore give the column after the one
    // cellAt() gives for the same point.
    const GridPosition place = pair.grid->positionAt(point);
    QCOMPARE(pair.grid->content().offsetOf(place),
             qsizetype(pair.reference->cursorForPosition(point).position()));
    // The cell under the point is the one whose rectangle holds it.
    const GridPosition cell = pair.grid->cellAt(point);
    const QRect rect = pair.grid->cellRect(cell);
    // Points beside a row or outside the text lie in no cell's rectangle, so the check applies
    // only where the cell really holds the point. Its centre must then lead back to the same cell.
    if (rect.contains(point))
        QCOMPARE(pair.grid->cellAt(rect.center()), cell);
}

// shownAs is the nearest place there is to the one asked for. Row 0 of Unequal has one character,
// so {0, 9} shows as {0, 1}; there are five rows, so {9, 3} shows as {4, 3}; negative values go to
// 0.
void TestTextGrid::placeToPoint_data()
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
void TestTextGrid::placeToPoint()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, centre);
    QFETCH(GridPosition, place);
    QFETCH(GridPosition, shownAs);
    Pair pair(memoLook(), linesOf(rows), centre);
    const QRect cell = pair.grid->cellRect(place);
    // The size is the same everywhere, also at a row's end and on an empty row, where no character
    // stands.
    QCOMPARE(cell.size(), pair.grid->cellSize());
    QCOMPARE(pair.grid->cellRect(shownAs), cell);
    // A separate cursor on the reference's document: asking for its rectangle leaves the box's own
    // caret and scroll as they are.
    QTextCursor cursor(pair.reference->document());
    cursor.setPosition(int(pair.grid->content().offsetOf(shownAs)));
    const QRect caret = pair.reference->cursorRect(cursor);
    QCOMPARE(cell.left(), caret.left());
    QCOMPARE(cell.top(), caret.top());
    // One pixel in from the corner is still in the left half of the cell, so the place found is
    // the one before the character.
    QCOMPARE(pair.grid->positionAt(cell.topLeft() + QPoint(1, 1)), shownAs);
    const auto &lines = pair.grid->content().lines();
    // At a row's end or on an empty row there is no character and so no cell to find; the check is
    // for places that have one.
    if (std::size_t(shownAs.column) < lines[std::size_t(shownAs.row)].size())
        QCOMPARE(pair.grid->cellAt(cell.center()), shownAs);
}

// Anchor and caret are given in either order and also outside the text, and the expected text is
// the same as for the nearest places inside.
void TestTextGrid::selectedText_data()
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
    // Row 0 is "abc", so column 9 counts as its end at 3. From there the text is the line break of
    // row 0, that of the empty row and the "d" of row 2.
    add("past the end of a short row", {0, 9}, {2, 1}, "\n\nd", rows);
    add("to past the end of a short row", {2, 3}, {3, 7}, "gh\nij", rows);
    add("past the last row", {3, 1}, {8, 5}, "j", rows);
    add("everything", {0, 0}, {3, 2}, "abc\n\ndefgh\nij", rows);
    add("empty rows", {0, 0}, {2, 0}, "\n\n", {"", "", ""});
    add("no rows", {0, 0}, {3, 3}, "", {});
}

// Checks that the ways of asking for a selection agree: the text, whether there is one, and its
// offsets. With no rows, {0, 0} and {3, 3} come to the same place, so there must be no selection
// although the two differ.
void TestTextGrid::selectedText()
{
    QFETCH(QStringList, rows);
    QFETCH(GridPosition, anchor);
    QFETCH(GridPosition, caret);
    QFETCH(QString, text);
    Pair pair(memoLook(), linesOf(rows));
    pair.grid->setSelection(anchor, caret);
    QCOMPARE(qt(pair.grid->selectedText()), text);
    QCOMPARE(pair.grid->hasSelection(), !text.isEmpty());
    // The offsets come in text order whichever end the caret is at, and a line break counts as one
    // character, so their difference is the length of the text.
    const auto [start, end] = pair.grid->selection();
    QCOMPARE(end - start, text.size());
    // The ends are handed over in reverse on purpose: text() has to give the same text either way
    // round.
    QCOMPARE(qt(pair.grid->content().text(end, start)), text);
    pair.selectInReferenceAsInGrid();
    QCOMPARE(selectedInReference(*pair.reference), text);
}

void TestTextGrid::copies_data()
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
void TestTextGrid::copies()
{
    QFETCH(QKeySequence, key);
    QFETCH(GridPosition, anchor);
    QFETCH(GridPosition, caret);
    Pair pair(memoLook(), picture(10));
    QClipboard *clipboard = QGuiApplication::clipboard();
    pair.grid->setSelection(anchor, caret);
    pair.selectInReferenceAsInGrid();
    // A mark to tell a copy from no copy. It is set again before the grid's turn, or the text left
    // there by the reference would pass for the grid's.
    clipboard->setText("before");
    QTest::keyClick(pair.reference, key[0].key(), key[0].keyboardModifiers());
    const QString expected = clipboard->text();
    // Tests the reference itself: it must have copied exactly when something is selected.
    // Otherwise the expected text would be no measure for the grid.
    QCOMPARE(expected == "before", !pair.grid->hasSelection());
    clipboard->setText("before");
    QTest::keyClick(pair.grid, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(clipboard->text(), expected);
    if (pair.grid->hasSelection()) {
        // Plain text must be the only format on offer. The bytes can be compared as Latin-1
        // because that equals the clipboard's encoding for plain ASCII, which the picture has to
        // be.
        QCOMPARE(clipboard->mimeData()->formats(), QStringList {"text/plain"});
        QCOMPARE(clipboard->mimeData()->data("text/plain"), expected.toLatin1());
    }
}

// What is on the clipboard stays when the lines change or go, as a copy of their text would.
void TestTextGrid::clipboardOutlivesTheLines()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString side4 = pictureOfSide(4).join(u'\n');
    {
        // The fixture lives in this block only, so that the form and its grid are destroyed before
        // the last comparison.
        PressFixture f;
        TextGrid *grid = memoGrid(f.form);
        QVERIFY(grid);
        f.press("4");
        // The grid follows a press only when events are processed; without this selectAll() would
        // still work on the lines from before.
        QCoreApplication::processEvents();
        grid->selectAll();
        grid->copy();
        QCOMPARE(clipboard->text(), side4);
        f.press("10");
        QCoreApplication::processEvents();
        QCOMPARE(clipboard->text(), side4);
        grid->selectAll();
        grid->copy();
        // No events are processed between this press and the comparison. The lines are already new
        // while the grid has not been told, so a clipboard that read its text from the lines at
        // that moment would give the wrong one.
        f.press("5");
        // Before the grid has caught up, too.
        QCOMPARE(clipboard->text(), pictureOfSide(10).join(u'\n'));
        QCoreApplication::processEvents();
        grid->selectAll();
        grid->copy();
    }
    // The form is gone, and with it the lines: the clipboard holds side 5 all the same.
    QCOMPARE(clipboard->text(), pictureOfSide(5).join(u'\n'));
}

// The mouse script runs first and the keys after it. The word "before" as the expected text has a
// second meaning: nothing gets selected, and the old primary selection stays.
void TestTextGrid::primarySelection_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("selected");
    QTest::newRow("a drag") << "press 0 2; move 2 3; release 2 3" << QKeySequence()
                            << "pha beta, gamma\n\ndel";
    QTest::newRow("a double-click") << "dclick 0 7" << QKeySequence() << "beta";
    QTest::newRow("Shift+click") << "click 0 6; shiftclick 0 10" << QKeySequence() << "beta";
    // Shift+Right takes the caret from column 6 to 7 and Shift+Down on to the empty row below, so
    // the text runs from "beta" to the line break.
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
void TestTextGrid::primarySelection()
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
        // Set afresh for each box, so that what the grid has put there is not taken for the
        // reference's. The clipboard may answer only after some events, hence the wait for it on
        // the next line.
        clipboard->setText("before", QClipboard::Selection);
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), QString("before"));
        runMouse(box->viewport(), *pair.grid, script);
        for (int i = 0; i < keys.count(); ++i)
            QTest::keyClick(box, keys[i].key(), keys[i].keyboardModifiers());
        // Some rows expect no change, which cannot be waited for as a condition, so all of them
        // get the same short time.
        QTest::qWait(50);
        primary << pair.nameOf(box) + ": " + clipboard->text(QClipboard::Selection);
    }
    QCOMPARE(primary, QStringList({"the grid: " + selected, "the reference: " + selected}));
    QCOMPARE(qt(pair.grid->selectedText()), selected == "before" ? QString() : selected);
}

void TestTextGrid::contextMenu_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("select");
    QTest::newRow("nothing selected") << pictureOfSide(4) << false;
    QTest::newRow("a selection") << pictureOfSide(4) << true;
    QTest::newRow("no rows") << QStringList() << false;
}

// Copy and Select All, in the plain text box's words, enabled as it enables them, and each
// doing what it says.
void TestTextGrid::contextMenu()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, select);
    Pair pair(memoLook(), linesOf(rows));
    if (select) {
        pair.grid->setSelection({1, 2}, {3, 5});
        pair.selectInReferenceAsInGrid();
    }
    const QPoint at = pair.grid->viewport()->rect().center();
    // The caller owns the menu that the reference makes, so a unique_ptr deletes it when the test
    // ends.
    std::unique_ptr<QMenu> referenceMenu(pair.reference->createStandardContextMenu(at));
    QMenu *menu = gridMenu(pair.grid, at);
    QVERIFY(menu);
    QCOMPARE(entries(*menu), entries(*referenceMenu));
    // Two empty menus would also compare as equal; this makes sure that there is a Copy in them.
    QVERIFY2(entries(*menu).join(u' ').contains("Copy"), qPrintable(entries(*menu).join(", ")));
    // Actions are looked up by object name, as their texts depend on the language. A name that is
    // not found gives null, so both are checked before either is used.
    const auto action = [&](const char *name) { return menu->findChild<QAction *>(name); };
    QVERIFY2(action("edit-copy") && action("select-all"),
             qPrintable(QStringLiteral("Copy %1, Select All %2")
                            .arg(action("edit-copy") ? "found" : "missing",
                                 action("select-all") ? "found" : "missing")));
    // Copy is tried before Select All, which would replace the selection that Copy is to take.
    // With nothing selected the mark must still be on the clipboard.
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
void TestTextGrid::contextMenuFromTheKeyboard()
{
    Pair pair(memoLook(), picture(10));
    pair.grid->setCaret({5, 3});
    // The event carries no useful point, so the menu can be in the right place only if the grid
    // works it out from its caret.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(pair.grid, &event);
    QMenu *menu = pair.grid->viewport()->findChild<QMenu *>();
    QVERIFY(menu);
    const QRect cell = pair.grid->cellRect({5, 3});
    // The caret stands at the left edge of its cell, and the menu is expected at half the cell's
    // height. The distance allowed below is across and down together, 3 pixels in all.
    const QPoint caret = pair.grid->viewport()->mapToGlobal(QPoint(cell.left(), cell.center().y()));
    QVERIFY2((menu->pos() - caret).manhattanLength() <= 3,
             qPrintable(QString("the menu at %1, %2; the caret at %3, %4")
                            .arg(menu->pos().x())
                            .arg(menu->pos().y())
                            .arg(caret.x())
                            .arg(caret.y())));
    // The temporary unique_ptr lives to the end of this statement, so the reference's menu is
    // still there while its entries are read.
    QCOMPARE(entries(*menu),
             entries(*std::unique_ptr<QMenu>(pair.reference->createStandardContextMenu())));
    menu->close();
}

// The box takes no tab: Tab and Shift+Tab go on to the next control and the one before.
void TestTextGrid::tabMovesTheFocusOn()
{
    // The order of the controls is the other control, the grid, the reference. Tab has to lead
    // from the grid to the reference, Shift+Tab back to the grid and once more to the control
    // before it.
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
    // Had the grid taken a Tab as typing, its rows would differ from the picture.
    QCOMPARE(rowsOf(pair.grid->content().lines()), pictureOfSide(4));
}

void TestTextGrid::keysChangeNothing_data()
{
    QTest::addColumn<QKeySequence>("keys");
    // Four keys in one sequence, the most a QKeySequence can hold.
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
void TestTextGrid::keysChangeNothing()
{
    QFETCH(QKeySequence, keys);
    Pair pair(memoLook(), picture(4));
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText("pasted");
    // A selection is needed for the test to mean anything: Delete, Ctrl+X or typing would replace
    // or remove it in a box that can be edited. It also shows that keys without an effect do not
    // clear it.
    pair.grid->setSelection({2, 1}, {5, 4});
    pair.selectInReferenceAsInGrid();
    const std::pair<qsizetype, qsizetype> selection = pair.grid->selection();
    pair.typeInBoth(keys);
    QCOMPARE(rowsOf(pair.grid->content().lines()), pictureOfSide(4));
    QCOMPARE(pair.grid->selection(), selection);
    // Covers both ways: Ctrl+V must not insert this text, and Ctrl+X must not put the selection in
    // its place.
    QCOMPARE(clipboard->text(), QString("pasted"));
    QCOMPARE(pair.reference->toPlainText(), pictureOfSide(4).join(u'\n'));
    // The selection was made from its first end to its last, so the reference's anchor is the
    // lower of the grid's two offsets.
    QCOMPARE(pair.reference->textCursor().anchor(), int(selection.first));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestTextGrid)
#include "test_text_grid.moc"
