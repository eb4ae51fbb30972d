/*
 * Drives a TextGrid and a plain text box through the same steps and compares what they show.
 * Places in the text pass between the two as character offsets, while pixel differences and bar
 * numbers become strings, so that a failed check says what differs. The checks are QTest macros,
 * which by default mark the test failed and return from the helper alone: the caller runs on
 * unless it looks at QTest::currentTestFailed(). One TForm1, made when first asked for and shared
 * by later calls, lends its Memo1 as the model for the boxes.
 */
#include "grid_harness.h"

#include "main_form/main_form.h"
#include "sign_rows.h"

#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>

using vcl::GridPosition;

Lines picture(int side)
{
    TStrings lines;
    drawSignInto(lines, side);
    return lines.Lines();
}

void selectInReference(ReferenceBox &reference, qsizetype anchor, qsizetype caret)
{
    QTextCursor cursor(reference.document());
    // The first call moves both ends of the selection, the second only the caret. The caret may
    // therefore lie before the anchor, as after a drag backwards.
    cursor.setPosition(int(anchor));
    cursor.setPosition(int(caret), QTextCursor::KeepAnchor);
    reference.setTextCursor(cursor);
}

qsizetype caretOffset(const vcl::TextGrid &grid)
{
    return grid.content().offsetOf(grid.caret());
}

qsizetype anchorOffset(const vcl::TextGrid &grid)
{
    return grid.content().offsetOf(grid.anchor());
}

int halfway(const QScrollBar &bar)
{
    return bar.maximum() / 2;
}

const char *directionName(bool rightToLeft)
{
    return rightToLeft ? ", right to left" : "";
}

void compareViews(const Pair &pair)
{
    // The cell at the view's centre is turned into an offset, and the reference's cursor at that
    // offset must have its top left corner at the same viewport point.
    const GridPosition place = pair.grid->positionAt(pair.grid->viewport()->rect().center());
    QTextCursor cursor(pair.reference->document());
    cursor.setPosition(int(pair.grid->content().offsetOf(place)));
    QCOMPARE(pair.grid->cellRect(place).topLeft(), pair.reference->cursorRect(cursor).topLeft());
}

// The pixels where two images differ, and where the first of them is.
QString difference(const QImage &a, const QImage &b)
{
    // The loop below takes its bounds from a alone, so images of unequal size must not reach it.
    if (a.size() != b.size())
        return QString("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    // count++ runs only where the pixels differ, so count takes in each such pixel while first is
    // set once, at the topmost row's leftmost one.
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = {x, y};
    if (count == 0)
        return {};
    return QString("%1 pixels, the first at (%2, %3)").arg(count).arg(first.x()).arg(first.y());
}

QImage shot(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void keep(const QString &name, const QImage &grid, const QImage &reference)
{
    const QString folder = QDir::tempPath() + "/text_grid_shots";
    QDir().mkpath(folder);
    QString file = name;
    // Each run of other characters becomes one underscore, so that a tag can serve as a file name:
    // "side 5, right to left" gives "side_5_right_to_left".
    file.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    grid.save(folder + "/" + file + "_grid.png");
    reference.save(folder + "/" + file + "_reference.png");
}

namespace {

TForm1 *lookForm = nullptr;

} // namespace

const QWidget &memoLook()
{
    if (!lookForm)
        lookForm = new TForm1(nullptr);
    return *lookForm->Memo1->Handle();
}

void deleteLookForm()
{
    // The pointer is null before the form is destroyed, so a second call deletes nothing and a
    // later memoLook() makes a new form.
    delete std::exchange(lookForm, nullptr);
}

QStringList manyUnequalRows()
{
    QStringList rows;
    // 7 and 23 share no factor, so each length from 0 to 22 turns up within 23 rows: 0, 7, 14, 21,
    // 5 and so on. Rows 0, 23 and 46 are empty.
    for (int i = 0; i < 60; ++i)
        rows << QString(i * 7 % 23, QChar(u'a' + i % 26));
    return rows;
}

QString selectedInReference(const ReferenceBox &reference)
{
    QString text = reference.textCursor().selectedText();
    // Qt puts U+2029 between the paragraphs of a selection; with newlines instead, the text can be
    // compared with the grid's.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

std::array<QScrollBar *, 2> barsOf(const QAbstractScrollArea *box)
{
    return {box->verticalScrollBar(), box->horizontalScrollBar()};
}

QString barValue(const QScrollBar *bar, const char *name, int value)
{
    return QStringLiteral("%1 bar's %2: %3")
        .arg(bar->orientation() == Qt::Vertical ? "vertical" : "horizontal", name)
        .arg(value);
}

void compareBars(const QAbstractScrollArea *grid, const QAbstractScrollArea *reference)
{
    const std::pair<const char *, int (QAbstractSlider::*)() const> numbers[] = {
        {"minimum", &QAbstractSlider::minimum},
        {"maximum", &QAbstractSlider::maximum},
        {"single step", &QAbstractSlider::singleStep},
        {"page step", &QAbstractSlider::pageStep},
        {"value", &QAbstractSlider::value},
    };
    const auto bars = barsOf(grid), referenceBars = barsOf(reference);
    for (std::size_t i = 0; i < bars.size(); ++i)
        for (const auto &[name, number] : numbers)
            QCOMPARE(barValue(bars[i], name, (bars[i]->*number)()),
                     barValue(referenceBars[i], name, (referenceBars[i]->*number)()));
}

QPoint pointOn(const vcl::TextGrid &grid, int row, int column)
{
    const GridPosition p {row, column};
    const QRect cell = grid.cellRect(p);
    QPoint point = cell.topLeft() + QPoint(1, cell.height() / 2);
    const auto &lines = grid.content().lines();
    // A row past the end wins over the column, which is then not looked at. A column equal to the
    // row's length is still taken from cellRect, as the place just after the last character.
    if (std::size_t(row) >= lines.size())
        point.setY(grid.viewport()->height() - 3);
    else if (std::size_t(column) > lines[std::size_t(row)].size())
        point.setX(grid.viewport()->width() - 3);
    return point;
}

void runMouse(QWidget *viewport, const vcl::TextGrid &grid, const QString &script)
{
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = step.simplified().split(u' ');
        QVERIFY2(words.size() == 3, qPrintable(step));
        // Worked out anew at each step, since an earlier one may have scrolled the grid. The point
        // comes from the grid even when the viewport is the reference's, so both must show the
        // same part of the text.
        const QPoint at = pointOn(grid, words[1].toInt(), words[2].toInt());
        const QString &what = words[0];
        if (what == "press") {
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        } else if (what == "move") {
            QTest::mouseMove(viewport, at);
        } else if (what == "release") {
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        } else if (what == "click") {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        } else if (what == "shiftclick") {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at);
        } else if (what == "dclick" || what == "dpress") {
            // The double click comes after an ordinary press and release, as from a real mouse.
            // After "dpress" the script has to send its own "release".
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
            if (what == "dclick")
                QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

QStyleOptionSlider styleOption(const QScrollBar *bar)
{
    QStyleOptionSlider option;
    // initFrom fills in only what all widgets have, such as the rectangle, palette and state; the
    // orientation, range and steps that place a bar's parts are added below.
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return option;
}

void clickOn(QScrollBar *bar, QStyle::SubControl part)
{
    const QStyleOptionSlider option = styleOption(bar);
    const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    // A part that the style gives no room has an invalid rectangle, and the test fails here
    // instead of clicking at a meaningless point.
    QVERIFY(rect.isValid());
    QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
}

QStringList entries(const QMenu &menu)
{
    QStringList result;
    for (const QAction *action : menu.actions())
        if (action->isVisible() && !action->isSeparator())
            result << action->text() + (action->isEnabled() ? "" : " (disabled)");
    return result;
}

QMenu *gridMenu(vcl::TextGrid *grid, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    // sendEvent returns after the event is handled, so a menu opened without blocking, as a child
    // of the viewport, can be found at once. The result is null if there is none.
    QCoreApplication::sendEvent(grid->viewport(), &event);
    return grid->viewport()->findChild<QMenu *>();
}

void compareShots(Pair &pair, bool focused)
{
    QImage gridShot, referenceShot;
    pair.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window));
    // Only one widget in a window has the focus, so the focused shots are taken one after the
    // other, each box settled first. With the focus elsewhere, one settling serves both.
    if (focused) {
        pair.grid->setFocus();
        QTRY_VERIFY(pair.grid->hasFocus());
        pair.settle();
        gridShot = shot(pair.grid);
        pair.reference->setFocus();
        QTRY_VERIFY(pair.reference->hasFocus());
        pair.settle();
        referenceShot = shot(pair.reference);
    } else {
        pair.elsewhere->setFocus();
        QTRY_VERIFY(pair.elsewhere->hasFocus());
        pair.settle();
        gridShot = shot(pair.grid);
        referenceShot = shot(pair.reference);
    }
    const QString diff = difference(gridShot, referenceShot);
    // The shots are saved before QCOMPARE, which returns from here when it fails.
    if (!diff.isEmpty())
        keep(QTest::currentDataTag(), gridShot, referenceShot);
    QCOMPARE(diff, QString());
}

void GridTestCase::initTestCase()
{
    // A flash time of 0 stops the caret's blinking, so a shot does not depend on when it is taken.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void GridTestCase::cleanupTestCase()
{
    deleteLookForm();
}

void GridTestCase::cleanup()
{
    // Set again after each test, so that one which turns blinking on does not affect the next.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QGuiApplication::clipboard()->clear();
}
