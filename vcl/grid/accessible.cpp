#include "vcl/grid/accessible.h"
#include "vcl/grid/text_grid.h"

#include <QByteArray>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <new>

namespace vcl {

namespace {

struct Span
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// A row as a screen reader counts it: its characters, then the "\n" that ends every row but
// the last.
struct Row
{
    qsizetype start = 0;
    String::size_type length = 0;
    int index = 0;
    bool last = true;

    qsizetype end() const { return start + qsizetype(length) + (last ? 0 : 1); }
};

Row rowAt(const GridText &text, qsizetype offset)
{
    const GridPosition position = text.positionOf(offset);
    return {text.rowStart(position.row), text.row(position.row).size(), position.row,
            position.row == text.lastRow()};
}

// Where a word or sentence meets the next within the row at offset, as Qt's own text widgets
// find them: for words only the edges of an actual word count, so a run of spaces and
// asterisks is one piece.
Span pieceAt(const GridText &text, const Row &row, qsizetype offset,
             QTextBoundaryFinder::BoundaryType type)
{
    const std::string_view line = text.row(row.index);
    QString piece = QString::fromLatin1(line.data(), qsizetype(line.size()));
    if (!row.last)
        piece += u'\n';
    const qsizetype at = offset - row.start;
    QTextBoundaryFinder finder(type, piece);
    qsizetype before = 0;
    qsizetype after = piece.size();
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < piece.size();
         p = finder.toNextBoundary()) {
        const auto reasons = finder.boundaryReasons();
        if (type == QTextBoundaryFinder::Word &&
            !(reasons & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
            continue;
        if (p <= at) {
            before = p;
        } else {
            after = p;
            break;
        }
    }
    return {row.start + before, row.start + after};
}

// The piece that holds the character at offset, 0 <= offset < the character count.
Span spanAt(const GridText &text, qsizetype offset, QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return {offset, offset + 1};
    case QAccessible::WordBoundary:
        return pieceAt(text, rowAt(text, offset), offset, QTextBoundaryFinder::Word);
    case QAccessible::SentenceBoundary:
        return pieceAt(text, rowAt(text, offset), offset, QTextBoundaryFinder::Sentence);
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        const Row row = rowAt(text, offset);
        return {row.start, row.end()};
    }
    case QAccessible::NoBoundary:
        break;
    }
    return {0, text.characterCount()};
}

// At the very end there is no character; the caret there is still on the last line and after
// the last word.
Span spanAtOrEnd(const GridText &text, qsizetype offset, QAccessible::TextBoundaryType type)
{
    const qsizetype count = text.characterCount();
    if (offset < count)
        return spanAt(text, offset, type);
    if (count == 0 || type == QAccessible::CharBoundary)
        return {count, count};
    return spanAt(text, count - 1, type);
}

// Qt's bridge to the accessibility bus turns each answer into UTF-8, reserving three bytes a
// character, and the bus library copies that: an answer with no room for both is given up here,
// where it is caught, and not there, where nothing catches and the program would end.
void roomToSend(qsizetype characters)
{
    QByteArray room;
    room.reserve(characters * 4);
}

QString answer(const GridText &text, Span span, int *startOffset, int *endOffset)
{
    *startOffset = int(span.start);
    *endOffset = int(span.end);
    if (span.start >= span.end)
        return {};
    QString reply;
    {
        const String piece = text.text(span.start, span.end);
        reply = QString::fromLatin1(piece.data(), qsizetype(piece.size()));
    }
    roomToSend(reply.size());
    return reply;
}

// Qt asks on a screen reader's behalf from its event handling, where nothing catches: an answer
// there is no memory for is empty, at offsets -1 as one out of range is.
template<class Ask> QString answerOrNothing(int *startOffset, int *endOffset, Ask ask)
{
    try {
        return ask();
    } catch (const std::bad_alloc &) {
        *startOffset = *endOffset = -1;
        return {};
    }
}

bool outOfRange(const GridText &text, int offset, int *startOffset, int *endOffset)
{
    if (offset >= 0 && offset <= text.characterCount())
        return false;
    *startOffset = *endOffset = -1;
    return true;
}

int caretOffset(const TextGrid &grid)
{
    return int(grid.content().offsetOf(grid.caret()));
}

// Qt's AT-SPI bridge forwards the removed and inserted texts of an update as they are, and
// nothing when both are empty: the new picture is announced to Qt's listeners without putting
// millions of characters on the bus, and screen readers read it by the line as the caret moves.
void announceNewLines(TextGrid *grid)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(grid, 0, QString(), QString());
    QAccessible::updateAccessibility(&event);
}

void announceCaret(TextGrid *grid)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(grid, caretOffset(*grid));
    QAccessible::updateAccessibility(&event);
}

void announceSelection(TextGrid *grid)
{
    if (!QAccessible::isActive())
        return;
    const auto [start, end] = grid->selection();
    QAccessibleTextSelectionEvent event(grid, int(start), int(end));
    event.setCursorPosition(caretOffset(*grid));
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface *accessibleTextGrid(const QString &, QObject *object)
{
    if (auto *grid = qobject_cast<TextGrid *>(object))
        return new TextGridAccessible(grid);
    return nullptr;
}

} // namespace

TextGridAccessible::TextGridAccessible(TextGrid *grid)
    : QAccessibleWidget(grid, QAccessible::EditableText)
{
    notifications = {
        QObject::connect(grid, &TextGrid::linesReset, grid, [grid] { announceNewLines(grid); }),
        QObject::connect(grid, &TextGrid::caretMoved, grid, [grid] { announceCaret(grid); }),
        QObject::connect(grid, &TextGrid::selectionChanged, grid,
                         [grid] { announceSelection(grid); }),
    };
}

TextGridAccessible::~TextGridAccessible()
{
    for (const QMetaObject::Connection &connection : notifications)
        QObject::disconnect(connection);
}

void TextGridAccessible::install()
{
    QAccessible::installFactory(accessibleTextGrid);
}

TextGrid *TextGridAccessible::grid() const
{
    return static_cast<TextGrid *>(widget());
}

const GridText &TextGridAccessible::content() const
{
    return grid()->content();
}

QList<QAccessibleInterface *> TextGridAccessible::children() const
{
    const auto carriesNothing = [this](const QAccessibleInterface *child) {
        for (const QScrollBar *bar : {grid()->verticalScrollBar(), grid()->horizontalScrollBar()})
            if (child->object() == bar->parentWidget() && bar->minimum() == bar->maximum())
                return true;
        return false;
    };
    QList<QAccessibleInterface *> result;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface *child = QAccessibleWidget::child(i);
        if (child && !carriesNothing(child))
            result << child;
    }
    return result;
}

int TextGridAccessible::childCount() const
{
    return int(children().size());
}

QAccessibleInterface *TextGridAccessible::child(int index) const
{
    const QList<QAccessibleInterface *> shown = children();
    return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
}

int TextGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return int(children().indexOf(child));
}

QAccessible::State TextGridAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString TextGridAccessible::text(QAccessible::Text t) const
{
    // The text is read through the text interface, a piece at a time, never as one value.
    if (t == QAccessible::Value)
        return {};
    return QAccessibleWidget::text(t);
}

void *TextGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int TextGridAccessible::characterCount() const
{
    return int(content().characterCount());
}

QString TextGridAccessible::text(int startOffset, int endOffset) const
{
    const qsizetype count = content().characterCount();
    const qsizetype start = std::clamp<qsizetype>(std::min(startOffset, endOffset), 0, count);
    const qsizetype end = std::clamp<qsizetype>(std::max(startOffset, endOffset), 0, count);
    int unusedStart, unusedEnd;
    return answerOrNothing(&unusedStart, &unusedEnd, [&] {
        return answer(content(), {start, end}, &unusedStart, &unusedEnd);
    });
}

QString TextGridAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    if (outOfRange(content(), offset, startOffset, endOffset))
        return {};
    return answerOrNothing(startOffset, endOffset, [&] {
        return answer(content(), spanAtOrEnd(content(), offset, boundaryType), startOffset,
                      endOffset);
    });
}

QString TextGridAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    if (outOfRange(content(), offset, startOffset, endOffset))
        return {};
    return answerOrNothing(startOffset, endOffset, [&] {
        const Span at = spanAtOrEnd(content(), offset, boundaryType);
        const Span before = at.start > 0 ? spanAt(content(), at.start - 1, boundaryType) : Span {};
        return answer(content(), before, startOffset, endOffset);
    });
}

QString TextGridAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    if (outOfRange(content(), offset, startOffset, endOffset))
        return {};
    return answerOrNothing(startOffset, endOffset, [&] {
        const qsizetype count = content().characterCount();
        const Span at = spanAtOrEnd(content(), offset, boundaryType);
        const Span after =
            at.end < count ? spanAt(content(), at.end, boundaryType) : Span {count, count};
        return answer(content(), after, startOffset, endOffset);
    });
}

QString TextGridAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One face and one colour throughout: a single run without attributes.
    if (!outOfRange(content(), offset, startOffset, endOffset)) {
        *startOffset = 0;
        *endOffset = characterCount();
    }
    return {};
}

int TextGridAccessible::cursorPosition() const
{
    return caretOffset(*grid());
}

void TextGridAccessible::setCursorPosition(int position)
{
    grid()->setCaret(content().positionOf(std::clamp<qsizetype>(position, 0, characterCount())));
}

int TextGridAccessible::selectionCount() const
{
    return grid()->hasSelection() ? 1 : 0;
}

void TextGridAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !grid()->hasSelection())
        return;
    const auto [start, end] = grid()->selection();
    *startOffset = int(start);
    *endOffset = int(end);
}

void TextGridAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const qsizetype count = characterCount();
    grid()->setSelection(content().positionOf(std::clamp<qsizetype>(startOffset, 0, count)),
                         content().positionOf(std::clamp<qsizetype>(endOffset, 0, count)));
}

void TextGridAccessible::addSelection(int startOffset, int endOffset)
{
    // The grid holds one selection: a new one takes its place.
    setSelection(0, startOffset, endOffset);
}

void TextGridAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        grid()->setCaret(grid()->caret());
}

QRect TextGridAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset > characterCount() || content().lines().empty())
        return {};
    const QRect cell = grid()->cellRect(content().positionOf(offset));
    return {grid()->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

int TextGridAccessible::offsetAtPoint(const QPoint &point) const
{
    const TextGrid &g = *grid();
    const QPoint local = g.viewport()->mapFromGlobal(point);
    if (g.content().lines().empty() || !g.viewport()->rect().contains(local))
        return -1;
    // The grid finds the place between characters nearest the point; the character under it
    // is the one before that place when the point lies left of it.
    GridPosition cell = g.positionAt(local);
    if (cell.column > 0 && local.x() < g.cellRect(cell).left())
        --cell.column;
    if (cell.column >= g.content().rowLength(cell.row) || !g.cellRect(cell).contains(local))
        return -1;
    return int(g.content().offsetOf(cell));
}

void TextGridAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The start of the range is brought into view, as the caret is when it moves; the caret and
    // selection stay where they are.
    TextGrid *g = grid();
    const qsizetype count = g->content().characterCount();
    const GridPosition start =
        g->content().positionOf(std::clamp<qsizetype>(std::min(startIndex, endIndex), 0, count));
    QScrollBar *rows = g->verticalScrollBar();
    if (start.row < rows->value())
        rows->setValue(start.row);
    else if (start.row >= rows->value() + rows->pageStep())
        rows->setValue(start.row - rows->pageStep() + 1);
    const QRect view = g->viewport()->rect();
    const QRect cell = g->cellRect(start);
    if (cell.left() < view.left() || cell.right() > view.right()) {
        // Right to left, the bar's value counts from the right, as the plain text box's does.
        QScrollBar *columns = g->horizontalScrollBar();
        const int right = cell.center().x() - view.width() / 2;
        columns->setValue(columns->value() + (g->isRightToLeft() ? -right : right));
    }
}

} // namespace vcl
