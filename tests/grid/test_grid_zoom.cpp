// The grid's zoom: its keys, wheel and menu and their bounds, the fit that follows new lines and
// a new size, the ink drawn below the font's size, the places of cells, caret and selection at
// every zoom, and the first view of a picture larger than the box.

#include "grid_harness.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

using vcl::GridPosition;
using vcl::TextGrid;

namespace {

// One of the user's ways to zoom, by name: a key, a turn of the wheel, or an entry of the menu.
void zoomBy(TextGrid &grid, const QString &way)
{
    const auto wheel = [&grid](int angle) {
        const QPointF at = grid.viewport()->rect().center();
        QWheelEvent event(at, grid.viewport()->mapToGlobal(at), {}, {0, angle}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid.viewport(), &event);
    };
    if (way == "Ctrl++")
        QTest::keyClick(&grid, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    else if (way == "Ctrl+=")
        QTest::keyClick(&grid, Qt::Key_Equal, Qt::ControlModifier);
    else if (way == "Ctrl+-")
        QTest::keyClick(&grid, Qt::Key_Minus, Qt::ControlModifier);
    else if (way == "Ctrl+keypad -")
        QTest::keyClick(&grid, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    else if (way == "Ctrl+0")
        QTest::keyClick(&grid, Qt::Key_0, Qt::ControlModifier);
    else if (way == "F")
        QTest::keyClick(&grid, Qt::Key_F);
    else if (way == "a notch up")
        wheel(120);
    else if (way == "a notch down")
        wheel(-120);
    else if (way == "half a notch down twice") {
        wheel(-60);
        wheel(-60);
    } else if (way == "half a notch down")
        wheel(-60);
    else if (way.startsWith("menu ")) {
        QMenu *menu = gridMenu(&grid, grid.viewport()->rect().center());
        QVERIFY(menu);
        QAction *action = menu->findChild<QAction *>(way.mid(5));
        QVERIFY2(action, qPrintable(way));
        QVERIFY2(action->isEnabled(), qPrintable(way + " is disabled"));
        action->trigger();
        menu->close();
    } else
        QFAIL(qPrintable("no way to zoom called " + way));
}

bool barsAtRest(const TextGrid &grid)
{
    return grid.verticalScrollBar()->maximum() == 0 && grid.horizontalScrollBar()->maximum() == 0;
}

// The grid's picture at device pixels, and a logical pixel's colours in it.
struct Shot
{
    explicit Shot(TextGrid &grid) : image(grid.viewport()->grab().toImage())
    {
        ratio = image.devicePixelRatio();
    }
    // Whether any device pixel of the logical pixel (x, y) has the colour, or any has another.
    bool has(int x, int y, QColor colour, bool another = false) const
    {
        const int size = int(std::ceil(ratio));
        for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) {
                const QPoint p(int(x * ratio) + dx, int(y * ratio) + dy);
                if (image.rect().contains(p) && (image.pixelColor(p) == colour) != another)
                    return true;
            }
        return false;
    }
    QImage image;
    qreal ratio = 1;
};

} // namespace

class TestGridZoom : public GridTestCase
{
    Q_OBJECT

private slots:
    void zoomSteps_data();
    void zoomSteps();
    void zoomKeepsThePointUnderThePointer();
    void actualSizeFromTheFitShowsTheMiddle();
    void fitFollowsLinesAndSize_data();
    void fitFollowsLinesAndSize();
    void zoomStaysAcrossNewLines();
    void inkWhereCharactersFall_data();
    void inkWhereCharactersFall();
    void placesAtEveryZoom_data();
    void placesAtEveryZoom();
    void largerGlyphsAboveTheFontsSize();
    void menuOffersTheZoom_data();
    void menuOffersTheZoom();
    void firstViewShowsTheMiddle_data();
    void firstViewShowsTheMiddle();
};

// Each way from a zoom to the next, and the bounds: the fit below, four times the font above.
// A zoom of 0 stands for the fit of the picture.
void TestGridZoom::zoomSteps_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("from");
    QTest::addColumn<QString>("way");
    QTest::addColumn<qreal>("to");
    QTest::newRow("Ctrl++ from the font's size") << 100 << 1.0 << "Ctrl++" << 1.25;
    QTest::newRow("Ctrl+= as Ctrl++") << 100 << 1.0 << "Ctrl+=" << 1.25;
    QTest::newRow("Ctrl+- from the font's size") << 100 << 1.0 << "Ctrl+-" << 0.8;
    QTest::newRow("Ctrl+- on the keypad") << 100 << 1.0 << "Ctrl+keypad -" << 0.8;
    QTest::newRow("Ctrl++ back to the font's size, not past it") << 100 << 0.9 << "Ctrl++" << 1.0;
    QTest::newRow("Ctrl++ from 200 %") << 100 << 2.0 << "Ctrl++" << 2.5;
    QTest::newRow("Ctrl+- from 125 %") << 100 << 1.25 << "Ctrl+-" << 1.0;
    QTest::newRow("Ctrl++ at 400 % stays") << 100 << 4.0 << "Ctrl++" << 4.0;
    QTest::newRow("Ctrl+- at the fit stays") << 100 << 0.0 << "Ctrl+-" << 0.0;
    // Less than a step above the fit, given as a part of it.
    QTest::newRow("Ctrl+- near the fit stops at it") << 2000 << -1.1 << "Ctrl+-" << 0.0;
    QTest::newRow("Ctrl+- on a picture the box shows whole stays") << 4 << 1.0 << "Ctrl+-" << 1.0;
    QTest::newRow("Ctrl+0 from 50 %") << 100 << 0.5 << "Ctrl+0" << 1.0;
    QTest::newRow("Ctrl+0 from the fit") << 2000 << 0.0 << "Ctrl+0" << 1.0;
    QTest::newRow("F fits") << 2000 << 1.0 << "F" << 0.0;
    QTest::newRow("a notch up zooms in") << 100 << 1.0 << "a notch up" << 1.25;
    QTest::newRow("a notch down zooms out") << 100 << 1.0 << "a notch down" << 0.8;
    QTest::newRow("half a notch twice is a notch")
        << 100 << 1.0 << "half a notch down twice" << 0.8;
    QTest::newRow("half a notch is not yet one") << 100 << 1.0 << "half a notch down" << 1.0;
    QTest::newRow("the menu's Zoom In") << 100 << 1.0 << "menu zoom-in" << 1.25;
    QTest::newRow("the menu's Zoom Out") << 100 << 1.0 << "menu zoom-out" << 0.8;
    QTest::newRow("the menu's Actual Size") << 100 << 3.0 << "menu zoom-original" << 1.0;
    QTest::newRow("the menu's Fit to Page") << 100 << 1.0 << "menu zoom-fit-best" << 0.0;
}

void TestGridZoom::zoomSteps()
{
    QFETCH(int, side);
    QFETCH(qreal, from);
    QFETCH(QString, way);
    QFETCH(qreal, to);
    Pair pair(memoLook(), picture(side));
    TextGrid &grid = *pair.grid;
    grid.setFocus();
    QCOMPARE(grid.zoom(), 1.0);
    if (from == 0)
        grid.zoomToFit();
    else
        grid.setZoom(from > 0 ? from : -from * grid.minimumZoom());
    zoomBy(grid, way);
    if (to == 0) {
        QCOMPARE(grid.zoom(), grid.minimumZoom());
        QVERIFY(barsAtRest(grid));
    } else {
        QCOMPARE(grid.zoom(), to);
    }
}

// Ctrl+wheel zooms about the pointer: the cell under it stays under it.
void TestGridZoom::zoomKeepsThePointUnderThePointer()
{
    Pair pair(memoLook(), picture(100));
    TextGrid &grid = *pair.grid;
    const QPoint at(grid.viewport()->width() / 3, grid.viewport()->height() / 4);
    for (const qreal zoom : {0.8, 0.64, 0.8, 1.0, 1.25, 1.0}) {
        const GridPosition before = grid.cellAt(at);
        QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), {},
                          {0, zoom < grid.zoom() ? -120 : 120}, Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid.viewport(), &wheel);
        QCOMPARE(grid.zoom(), zoom);
        const GridPosition after = grid.cellAt(at);
        QVERIFY2(std::abs(after.row - before.row) <= 1 &&
                     std::abs(after.column - before.column) <= 1,
                 qPrintable(QString("at %1 %: (%2, %3) under the pointer, before (%4, %5)")
                                .arg(zoom * 100)
                                .arg(after.row)
                                .arg(after.column)
                                .arg(before.row)
                                .arg(before.column)));
    }
}

// From the fit back to the actual size, the middle of the view stays the middle: the word.
void TestGridZoom::actualSizeFromTheFitShowsTheMiddle()
{
    Pair pair(memoLook(), picture(2000));
    TextGrid &grid = *pair.grid;
    grid.setFocus();
    zoomBy(grid, "F");
    zoomBy(grid, "Ctrl+0");
    QCOMPARE(grid.zoom(), 1.0);
    const int middle = grid.content().rowCount() / 2;
    const int word = int(grid.content().row(middle).find("STOP"));
    const QRect cell = grid.cellRect({middle, word});
    QVERIFY2(grid.viewport()->rect().contains(cell),
             qPrintable(QString("the word at %1, %2; the bars at %3, %4")
                            .arg(cell.x())
                            .arg(cell.y())
                            .arg(grid.horizontalScrollBar()->value())
                            .arg(grid.verticalScrollBar()->value())));
    // And on in to the largest zoom, about the middle at each step.
    for (int step = 0; step < 9; ++step)
        zoomBy(grid, "Ctrl++");
    QCOMPARE(grid.zoom(), TextGrid::MaximumZoom);
    const QRect large = grid.cellRect({middle, word + 2});
    QVERIFY2(std::abs(large.center().y() - grid.viewport()->rect().center().y()) <= large.height(),
             qPrintable(QString("at 400 % the word's row at %1").arg(large.y())));
}

// Fitted, the whole picture is in view with no bar to scroll, through new lines of another size
// and a new size of the box, until the user zooms otherwise.
void TestGridZoom::fitFollowsLinesAndSize_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("next");
    QTest::newRow("side 4, then 30") << 4 << 30;
    QTest::newRow("side 30, then 100") << 30 << 100;
    QTest::newRow("side 100, then 2000") << 100 << 2000;
    QTest::newRow("side 2000, then 3") << 2000 << 3;
}

void TestGridZoom::fitFollowsLinesAndSize()
{
    QFETCH(int, side);
    QFETCH(int, next);
    Pair pair(memoLook(), picture(side));
    TextGrid &grid = *pair.grid;
    grid.setFocus();
    zoomBy(grid, "F");
    QVERIFY(grid.isFitted());
    QVERIFY(barsAtRest(grid));
    // The picture fills the box one way or the other.
    const GridPosition last = grid.content().end();
    const QRect corner = grid.cellRect({last.row, std::max(0, last.column - 1)});
    const QSize view = grid.viewport()->size();
    QVERIFY2(
        corner.bottom() >= view.height() * 3 / 4 || corner.right() >= view.width() * 3 / 4,
        qPrintable(QString("the last cell at %1, %2").arg(corner.right()).arg(corner.bottom())));

    const qreal fitted = grid.zoom();
    pair.lines = picture(next);
    grid.linesChanged();
    QVERIFY(grid.isFitted());
    QVERIFY(barsAtRest(grid));
    QCOMPARE(grid.zoom() < fitted, next > side);

    const qreal before = grid.zoom();
    grid.resize(grid.width() / 2, grid.height() / 2);
    QVERIFY(grid.isFitted());
    QVERIFY(barsAtRest(grid));
    QVERIFY2(grid.zoom() < before, qPrintable(QString::number(grid.zoom())));

    zoomBy(grid, "Ctrl++");
    QVERIFY(!grid.isFitted());
    const qreal chosen = grid.zoom();
    grid.resize(grid.width() * 2, grid.height() * 2);
    QCOMPARE(grid.zoom(), chosen);
}

// The zoom is the user's, for the life of the box: new lines keep it.
void TestGridZoom::zoomStaysAcrossNewLines()
{
    Pair pair(memoLook(), picture(100));
    TextGrid &grid = *pair.grid;
    grid.setZoom(0.5);
    pair.lines = picture(30);
    grid.linesChanged();
    QCOMPARE(grid.zoom(), 0.5);
    grid.setZoom(2);
    pair.lines = picture(250);
    grid.linesChanged();
    QCOMPARE(grid.zoom(), 2.0);
}

// Below the font's size a pixel shows ink when a character that is not a space falls in it, and
// the background when none does. Where the cells fall is the grid's hit test (cellAt): the cells
// from a pixel's corner to the next pixel's.
void TestGridZoom::inkWhereCharactersFall_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<bool>("selected");
    QTest::newRow("side 2000 fitted") << 2000 << 0.0 << false;
    QTest::newRow("side 2000 fitted, all selected") << 2000 << 0.0 << true;
    QTest::newRow("side 100 at 10 %") << 100 << 0.1 << false;
    QTest::newRow("side 100 at 50 %") << 100 << 0.5 << false;
    QTest::newRow("side 30 fitted") << 30 << 0.0 << false;
}

void TestGridZoom::inkWhereCharactersFall()
{
    QFETCH(int, side);
    QFETCH(qreal, zoom);
    QFETCH(bool, selected);
    Pair pair(memoLook(), picture(side));
    TextGrid &grid = *pair.grid;
    // No caret to draw.
    pair.elsewhere->setFocus();
    if (zoom == 0)
        grid.zoomToFit();
    else
        grid.setZoom(zoom);
    QVERIFY(grid.zoom() < 1);
    if (selected)
        grid.selectAll();
    const QPalette palette = grid.palette();
    const QColor ink = palette.color(QPalette::Inactive, QPalette::Text);
    const QColor inkSelected = palette.color(QPalette::Inactive, QPalette::HighlightedText);
    const Shot shot(grid);
    const vcl::GridText &text = grid.content();
    const QSize view = grid.viewport()->size();
    // The pixel a cell reaches into: the last whose corner lies on or before it, or for the last
    // row, which the hit test gives below the text too, the first whose next one is on it.
    // Cells out of view have none.
    const auto pixelOf = [](int extent, int place, auto at) -> std::optional<int> {
        // The first pixel for which test holds, test being false and then true along the view.
        const auto firstWhere = [extent](auto test) {
            int low = 0, high = extent;
            while (low < high) {
                const int mid = (low + high) / 2;
                if (test(mid))
                    high = mid;
                else
                    low = mid + 1;
            }
            return low;
        };
        const int past = firstWhere([&](int pixel) { return at(pixel) > place; });
        if (past == 0)
            return std::nullopt;
        if (past < extent || at(extent) > place)
            return past - 1;
        const int first = firstWhere([&](int pixel) { return at(pixel + 1) >= place; });
        return first < extent ? std::optional<int>(first) : std::nullopt;
    };
    int missing = 0, stray = 0, inked = 0;
    QString first;
    for (int row = 0; row < text.rowCount(); ++row) {
        const auto y = pixelOf(view.height(), row, [&](int y) { return grid.cellAt({0, y}).row; });
        if (!y)
            continue;
        const std::string_view line = text.row(row);
        for (std::size_t column = 0; column < line.size(); ++column) {
            if (line[column] == ' ')
                continue;
            const auto x = pixelOf(view.width(), int(column), [&](int x) {
                return grid.cellAt({x, *y}).column;
            });
            if (x && !shot.has(*x, *y, selected ? inkSelected : ink) && missing++ == 0)
                first = QString("no ink at %1, %2 for row %3, column %4")
                            .arg(*x)
                            .arg(*y)
                            .arg(row)
                            .arg(column);
        }
    }
    // Each pixel of ink has a character that is not a space among the cells that reach it.
    for (int y = 0; y < view.height(); ++y) {
        const int top = grid.cellAt({0, y}).row;
        const int bottom = grid.cellAt({0, y + 1}).row;
        for (int x = 0; x < view.width(); ++x) {
            // Selected, the ink is the highlight's text colour, which may be the background's.
            if (selected || !shot.has(x, y, ink))
                continue;
            ++inked;
            const int left = grid.cellAt({x, y}).column;
            const int right = grid.cellAt({x + 1, y}).column;
            bool touching = false;
            for (int row = top; row <= bottom && !touching; ++row) {
                const std::string_view line = text.row(row);
                for (int column = left; column <= right && !touching; ++column)
                    touching =
                        std::size_t(column) < line.size() && line[std::size_t(column)] != ' ';
            }
            if (!touching && stray++ == 0)
                first = QString("stray ink at %1, %2 by row %3, column %4")
                            .arg(x)
                            .arg(y)
                            .arg(top)
                            .arg(left);
        }
    }
    QVERIFY2(missing == 0 && stray == 0,
             qPrintable(QString("%1 characters without ink, %2 pixels of stray ink; %3")
                            .arg(missing)
                            .arg(stray)
                            .arg(first)));
    QVERIFY2(selected || inked > 0, "no ink at all");
    // Inside the octagon, away from the word, nothing but the background or the highlight.
    const int middle = text.rowCount() / 2;
    const QRect inside = grid.cellRect({middle, int(text.row(middle).find("STOP")) - 3});
    QVERIFY(shot.has(
        inside.center().x(), inside.center().y(),
        palette.color(QPalette::Inactive, selected ? QPalette::Highlight : QPalette::Base)));
}

// The cells, the caret and the selection where the hit test finds them, at every zoom; a screen
// reader is told the same places.
void TestGridZoom::placesAtEveryZoom_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<bool>("rightToLeft");
    for (const bool rightToLeft : {false, true}) {
        for (const qreal zoom : {0.25, 0.5, 0.8, 1.25, 2.0, 4.0})
            QTest::addRow("%g %%%s", zoom * 100, directionName(rightToLeft)) << zoom << rightToLeft;
    }
}

void TestGridZoom::placesAtEveryZoom()
{
    QFETCH(qreal, zoom);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), picture(30));
    TextGrid &grid = *pair.grid;
    const QSize base = grid.cellSize();
    grid.setZoom(zoom);
    QCOMPARE(grid.zoom(), zoom);
    if (zoom < 1)
        QCOMPARE(grid.cellSize(), QSize(qRound(base.width() * zoom), qRound(base.height() * zoom)));
    grid.setCaret({44, 40});
    const GridPosition place {44, 40};
    const QRect cell = grid.cellRect(place);
    QVERIFY2(grid.viewport()->rect().contains(cell.center()),
             qPrintable(QString("the caret's cell at %1, %2").arg(cell.x()).arg(cell.y())));
    // A cell of a pixel or two is found within a column of its rounded rectangle.
    const GridPosition found = grid.cellAt(cell.center());
    QCOMPARE(found.row, place.row);
    QVERIFY2(std::abs(found.column - place.column) <= (cell.width() < 3 ? 1 : 0),
             qPrintable(QString("column %1 at the centre of column %2's cell")
                            .arg(found.column)
                            .arg(place.column)));
    if (cell.width() >= 3)
        QCOMPARE(grid.positionAt(cell.topLeft() + QPoint(0, cell.height() / 2)), place);
    if (cell.width() >= 3)
        QCOMPARE(grid.cellAt(cell.bottomRight() + QPoint(1, 1)), (GridPosition {45, 41}));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(accessible && accessible->textInterface());
    const int offset = int(grid.content().offsetOf(place));
    QCOMPARE(accessible->textInterface()->characterRect(offset),
             QRect(grid.viewport()->mapToGlobal(cell.topLeft()), cell.size()));
    QCOMPARE(
        accessible->textInterface()->offsetAtPoint(grid.viewport()->mapToGlobal(cell.center())),
        offset);

    // The selection's highlight on the cells it covers, and not on the next row's.
    grid.setSelection({44, 38}, {44, 43});
    const QColor highlight = grid.palette().color(QPalette::Inactive, QPalette::Highlight);
    const Shot shot(grid);
    const QRect selected = grid.cellRect(place);
    const QRect next = grid.cellRect({45, 40});
    QVERIFY(shot.has(selected.center().x(), selected.center().y(), highlight));
    QVERIFY(!shot.has(next.center().x(), next.center().y() + 1, highlight));

    // The caret where its cell begins: focused and steady, it inverts the pixels there.
    grid.setCaret(place);
    const QRect caretCell = grid.cellRect(place);
    QApplication::setCursorFlashTime(0);
    grid.setFocus();
    QTRY_VERIFY(grid.hasFocus());
    const QImage withCaret = grid.viewport()->grab().toImage();
    pair.elsewhere->setFocus();
    QTRY_VERIFY(!grid.hasFocus());
    const QImage without = grid.viewport()->grab().toImage();
    const qreal ratio = withCaret.devicePixelRatio();
    QRect changed;
    for (int y = 0; y < withCaret.height(); ++y)
        for (int x = 0; x < withCaret.width(); ++x)
            if (withCaret.pixel(x, y) != without.pixel(x, y))
                changed |= QRect(int(x / ratio), int(y / ratio), 1, 1);
    QVERIFY2(changed.isValid() && std::abs(changed.left() - caretCell.left()) <= 1 &&
                 changed.top() >= caretCell.top() - 1 && changed.bottom() <= caretCell.bottom() + 1,
             qPrintable(QString("the caret's pixels at %1, %2 to %3, %4; its cell at %5, %6")
                            .arg(changed.left())
                            .arg(changed.top())
                            .arg(changed.right())
                            .arg(changed.bottom())
                            .arg(caretCell.left())
                            .arg(caretCell.top())));
}

// Above the font's size the cells grow with the zoom, in a font drawn at that size.
void TestGridZoom::largerGlyphsAboveTheFontsSize()
{
    Pair pair(memoLook(), picture(10));
    TextGrid &grid = *pair.grid;
    const QSize base = grid.cellSize();
    pair.elsewhere->setFocus();
    for (const qreal zoom : {1.5, 2.0, 4.0}) {
        grid.setZoom(zoom);
        grid.setCaret({0, 9});
        const QSize cell = grid.cellSize();
        QVERIFY2(cell.height() >= base.height() * zoom * 0.9 &&
                     cell.height() <= base.height() * zoom * 1.25,
                 qPrintable(QString("at %1 %, cells of %2 × %3 against %4 × %5")
                                .arg(zoom * 100)
                                .arg(cell.width())
                                .arg(cell.height())
                                .arg(base.width())
                                .arg(base.height())));
        // Each glyph drawn at its size: an asterisk's ink is as tall as its cell allows.
        const Shot shot(grid);
        const QColor background = grid.palette().color(QPalette::Inactive, QPalette::Base);
        const QRect star = grid.cellRect({0, 9});
        int rows = 0;
        for (int y = star.top(); y <= star.bottom(); ++y) {
            bool any = false;
            for (int x = star.left(); x <= star.right(); ++x)
                any = any || shot.has(x, y, background, true);
            rows += any;
        }
        QVERIFY2(
            rows >= base.height() * zoom / 4,
            qPrintable(QString("an asterisk %1 pixels tall at %2 %").arg(rows).arg(zoom * 100)));
    }
}

// The zoom's entries in the menu, with their keys, enabled where they would do something.
void TestGridZoom::menuOffersTheZoom_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<QStringList>("entries");
    const QString in =
        "Zoom &In\t" + QKeySequence(QKeySequence::ZoomIn).toString(QKeySequence::NativeText);
    const QString out =
        "Zoom &Out\t" + QKeySequence(QKeySequence::ZoomOut).toString(QKeySequence::NativeText);
    const QString actual = "&Actual Size\tCtrl+0";
    const QString fit = "&Fit to Page\tF";
    const QString disabled = " (disabled)";
    QTest::newRow("at the font's size") << 1.0 << QStringList {in, out, actual + disabled, fit};
    QTest::newRow("at 400 %") << 4.0 << QStringList {in + disabled, out, actual, fit};
    QTest::newRow("fitted") << 0.0 << QStringList {in, out + disabled, actual, fit};
}

void TestGridZoom::menuOffersTheZoom()
{
    QFETCH(qreal, zoom);
    QFETCH(QStringList, entries);
    Pair pair(memoLook(), picture(100));
    TextGrid &grid = *pair.grid;
    if (zoom == 0)
        grid.zoomToFit();
    else
        grid.setZoom(zoom);
    QMenu *menu = gridMenu(&grid, grid.viewport()->rect().center());
    QVERIFY(menu);
    QCOMPARE(::entries(*menu).mid(2), entries);
    QCOMPARE(menu->findChild<QAction *>("zoom-fit-best")->isChecked(), zoom == 0);
    menu->close();
}

// A picture larger than the box opens with its middle, the word, in the middle of the box; the
// caret stays at the start, and moving it scrolls to it. One that fits opens as before.
void TestGridZoom::firstViewShowsTheMiddle_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("side 100") << 100 << false;
    QTest::newRow("side 100, right to left") << 100 << true;
    QTest::newRow("side 7, taller than the box") << 7 << false;
    QTest::newRow("side 2000") << 2000 << false;
    QTest::newRow("side 4, shown whole") << 4 << false;
}

void TestGridZoom::firstViewShowsTheMiddle()
{
    QFETCH(int, side);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), picture(side));
    TextGrid &grid = *pair.grid;
    const int middle = grid.content().rowCount() / 2;
    const std::string_view row = grid.content().row(middle);
    const int word = int(row.find("STOP"));
    const QRect view = grid.viewport()->rect();
    for (int column = word; column < word + 4; ++column)
        QVERIFY2(view.contains(grid.cellRect({middle, column})),
                 qPrintable(QString("the word's column %1 at %2, %3")
                                .arg(column)
                                .arg(grid.cellRect({middle, column}).x())
                                .arg(grid.cellRect({middle, column}).y())));
    const QPoint centre = grid.cellRect({middle, word + 2}).center();
    const bool fits = grid.verticalScrollBar()->maximum() == 0;
    QVERIFY2(fits ||
                 (std::abs(centre.y() - view.center().y()) <= grid.cellSize().height() &&
                  (grid.horizontalScrollBar()->maximum() == 0 ||
                   std::abs(centre.x() - view.center().x()) <= 2 * grid.cellSize().width())),
             qPrintable(QString("the word's middle at %1, %2").arg(centre.x()).arg(centre.y())));
    QCOMPARE(grid.caret(), (GridPosition {0, 0}));
    if (side == 4) {
        QCOMPARE(grid.verticalScrollBar()->value(), 0);
        QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    }
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Right);
    QVERIFY(view.contains(grid.cellRect({0, 1})));
}

QTEST_MAIN(TestGridZoom)
#include "test_grid_zoom.moc"
