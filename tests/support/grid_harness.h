#pragma once

// What the grid's tests share: the plain text box the grid replaced, kept as the reference, and
// a pair of the two in one window showing the same lines; their pixels, bars and views compared;
// mouse scripts played on either; their bars clicked and their menus read.

#include "as_memo1.h"
#include "grid_support.h"
#include "vcl/grid/text_grid.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>

class QMenu;
class TForm1;

// The lines of the picture of a side, as the draw makes them.
Lines picture(int side);

// The box as it was before the grid: a plain text edit set up as the memo set it up, with the
// memo's rule for centring. The grid must look and behave as this does.
class ReferenceBox : public QPlainTextEdit
{
public:
    explicit ReferenceBox(const QWidget &like)
    {
        setUpAsMemo1(*this, like.font());
        setPalette(like.palette());
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        resize(like.size());
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                this, &ReferenceBox::fitAlignment, Qt::QueuedConnection);
    }

    void setLines(const Lines &lines, bool centre = true)
    {
        centred = centre;
        document()->clear();
        longestLineWidth = 0;
        // A picture's rows repeat (its two halves mirror each other, its sides are alike): each
        // row is measured once, which was most of the time a large picture took to set.
        const QFontMetricsF metrics(document()->defaultFont());
        std::unordered_set<std::string_view> measured;
        for (const String &line : lines)
            if (measured.insert(line).second)
                longestLineWidth = std::max(longestLineWidth,
                                            metrics.horizontalAdvance(qt(line)) +
                                                2 * document()->documentMargin());
        fitAlignment();
        QString text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                text += u'\n';
            text += qt(lines[i]);
        }
        setPlainText(text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fitAlignment();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->ignore();
        else
            QPlainTextEdit::keyPressEvent(event);
    }

private:
    void fitAlignment()
    {
        const qreal laidOut = document()->documentLayout()->documentSize().width();
        const qreal widest = std::max(longestLineWidth, laidOut);
        const Qt::Alignment alignment =
            centred && widest <= viewport()->width() ? Qt::AlignHCenter : Qt::AlignLeft;
        QTextOption option = document()->defaultTextOption();
        if (option.alignment() == alignment)
            return;
        option.setAlignment(alignment);
        document()->setDefaultTextOption(option);
    }

    bool centred = true;
    qreal longestLineWidth = 0;
};

void selectInReference(ReferenceBox &reference, qsizetype anchor, qsizetype caret);

// The grid's caret and anchor as offsets, to set on or compare with the reference's.
qsizetype caretOffset(const vcl::TextGrid &grid);
qsizetype anchorOffset(const vcl::TextGrid &grid);

// The grid and the reference in one window, showing the same lines.
struct Pair
{
    // Before the window: the grid reads the lines until it goes.
    Lines lines;
    QWidget window;
    vcl::TextGrid *grid;
    ReferenceBox *reference;
    // Where the focus goes when neither box is to have it.
    QLineEdit *elsewhere;

    Pair(const QWidget &like, Lines shown, bool centre = true, QSize size = {})
        : lines(std::move(shown))
    {
        if (!size.isValid())
            size = like.size();
        grid = new vcl::TextGrid(&window);
        setUpAsMemo1(*grid, like.font(), centre);
        grid->setPalette(like.palette());
        grid->setGeometry(0, 0, size.width(), size.height());
        reference = new ReferenceBox(*grid);
        reference->setParent(&window);
        reference->setGeometry(0, size.height() + 10, size.width(), size.height());
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, 2 * size.height() + 20, size.width(), 20);
        window.resize(size.width(), 2 * size.height() + 40);
        // The mouse off both boxes: right to left, a bar at the window's corner would show it
        // hovering over its arrow.
        QCursor::setPos(window.screen()->availableGeometry().bottomRight());
        window.show();
        grid->setLines(&lines);
        reference->setLines(lines, centre);
        settle();
        showAsGrid();
    }

    // A picture larger than the grid opens at its middle, where a plain text box opens at its
    // top: the reference is scrolled to the grid's place, for the two to be compared from there.
    void showAsGrid()
    {
        for (int i = 0; i < 2; ++i) {
            const auto bars = std::array {grid->verticalScrollBar(), grid->horizontalScrollBar()};
            const auto referenceBars =
                std::array {reference->verticalScrollBar(), reference->horizontalScrollBar()};
            referenceBars[i]->setValue(bars[i]->value());
        }
        settle();
    }

    void settle()
    {
        // The reference lays out what it paints and fits its alignment after: two rounds.
        for (int i = 0; i < 3; ++i) {
            grid->viewport()->repaint();
            reference->viewport()->repaint();
            QCoreApplication::processEvents();
        }
    }

    // The reference's selection made the grid's, offset for offset.
    void selectInReferenceAsInGrid()
    {
        selectInReference(*reference, anchorOffset(*grid), caretOffset(*grid));
    }

    // The grid first, then the reference.
    std::array<QAbstractScrollArea *, 2> boxes() const { return {grid, reference}; }
    // For a failure in a check made on both to say which of them it was.
    QString nameOf(const QAbstractScrollArea *box) const
    {
        return box == grid ? QStringLiteral("the grid") : QStringLiteral("the reference");
    }
    // Each bar of both boxes to the value `to` gives for it.
    void scrollBoth(const std::function<int(const QScrollBar &)> &to)
    {
        for (QAbstractScrollArea *box : boxes())
            for (QScrollBar *bar : {box->verticalScrollBar(), box->horizontalScrollBar()})
                bar->setValue(to(*bar));
    }
    void typeInBoth(const QKeySequence &keys)
    {
        for (QAbstractScrollArea *box : boxes())
            for (int i = 0; i < keys.count(); ++i)
                QTest::keyClick(box, keys[i].key(), keys[i].keyboardModifiers());
    }
};

// Where the tests that look at a scrolled box put its bars.
int halfway(const QScrollBar &bar);

// The application laid out right to left for a test's time, as -reverse lays it out, or left to
// right.
class LaidOut
{
public:
    explicit LaidOut(bool rightToLeft) : before(QGuiApplication::layoutDirection())
    {
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    }
    ~LaidOut() { QGuiApplication::setLayoutDirection(before); }
    LaidOut(const LaidOut &) = delete;
    LaidOut &operator=(const LaidOut &) = delete;

private:
    Qt::LayoutDirection before;
};

const char *directionName(bool rightToLeft);

// Both boxes show the same part of the text: the place at the middle of the grid's view is
// where the reference has it too.
void compareViews(const Pair &pair);
// The pixels where two images differ, and where the first of them is; empty when none does.
QString difference(const QImage &a, const QImage &b);
QImage shot(QWidget *widget);
// Saves both shots where a failure can be looked at.
void keep(const QString &name, const QImage &grid, const QImage &reference);
// The two boxes' pixels the same, with the focus on each in turn or elsewhere; the shots of a
// failure are kept under the data tag's name.
void compareShots(Pair &pair, bool focused);

// Memo1 as the form sets it up: the font and palette every grid here is given. The form goes
// at the end of the tests, while the application is still there (deleteLookForm()). A plain
// pointer: where QTest exits early, as it does after listing the data tags, a static's
// destructor would destroy the form after Qt's own statics are gone.
const QWidget &memoLook();
void deleteLookForm();

// Rows of every length, the empty among them.
inline const QStringList Unequal {"a", "", "the longest row of the three", "", "mid length"};
// Words, spaces, a dash, an empty row and rows of one character, for the caret's moves.
inline const QStringList KeyRows {"one two  three", "", "a", "four-five six", "x"};
QStringList manyUnequalRows();

QString selectedInReference(const ReferenceBox &reference);

std::array<QScrollBar *, 2> barsOf(const QAbstractScrollArea *box);
// One of a bar's numbers, with the bar and the number named, so that a failed comparison of
// two says which of them differs.
QString barValue(const QScrollBar *bar, const char *name, int value);
// Both boxes' bars at the same place and with the same ranges and steps.
void compareBars(const QAbstractScrollArea *grid, const QAbstractScrollArea *reference);

// A point in the viewport on the cell (row, column), just right of its left edge. A column past
// the row's end is near the box's right edge, a row past the last near its bottom.
QPoint pointOn(const vcl::TextGrid &grid, int row, int column);
// Runs a little mouse script on a box's viewport: steps such as "press 0 2; move 1 4; release
// 1 4", "click r c", "dclick r c" (a whole double-click), "dpress r c" (a double-click held),
// "shiftclick r c"; places as pointOn has them on the grid.
void runMouse(QWidget *viewport, const vcl::TextGrid &grid, const QString &script);

QStyleOptionSlider styleOption(const QScrollBar *bar);
void clickOn(QScrollBar *bar, QStyle::SubControl part);

// What a box's context menu offers: each visible entry's text and whether it is enabled.
QStringList entries(const QMenu &menu);
QMenu *gridMenu(vcl::TextGrid *grid, QPoint at);

// What every test of the grid against the reference starts and ends with: a steady caret, so
// that each shot has it in the same state, and an empty clipboard.
class GridTestCase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
};
