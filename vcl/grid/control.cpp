/*
 * Turns keys and mouse events into a caret and a selection over rows of text, and leaves
 * scrolling, repainting, drags and publishing the selection to the view. A handler typically edits
 * a copy of the current selection and hands it to setSelection, which clamps it, stores it and
 * reports what changed; forget instead clears the state directly and returns what changed. Mouse
 * handling relies on what earlier events left behind: a press arms a possible drag, a double-click
 * records its word and a deadline, and a press before that deadline records a whole row. Later
 * moves and Shift+clicks extend from those records. Geometry is asked of the view again after
 * scrolling, because the earlier answer then describes the old position.
 */
#include "vcl/grid/control.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace vcl {

using namespace grid_units;

namespace {

constexpr int Margin = GridLayout::Margin;

} // namespace

// The caret and the selection

// As QWidgetTextControl::setTextCursor: repaints and tells what changed.
void GridControl::setSelection(const GridSelection &next)
{
    // Both ends are clamped before anything is compared, so a position outside the text that
    // clamps to the old caret does not count as a move.
    GridSelection s = next;
    s.anchor = text.clamped(s.anchor);
    s.caret = text.clamped(s.caret);
    const GridSelection old = current;
    // Stored before the view is told, so a view that asks for the selection while handling the
    // call finds the new one.
    current = s;
    const bool caretMoved = s.caret != old.caret;
    // An empty selection that stays empty has not moved, even though its anchor follows the caret:
    // going from column 3 to column 4 with nothing selected reports a caret move alone.
    const bool selectionMoved = s.hasSelection() != old.hasSelection() ||
        (s.hasSelection() && (caretMoved || s.anchor != old.anchor));
    // The remembered height belongs to a run of page keys, and another caret move ends that run.
    // Callers that want to keep it must set the flag again after this call.
    if (caretMoved)
        pageCaretYValid = false;
    if (caretMoved || selectionMoved)
        view.selectionChanged(caretMoved, selectionMoved);
}

void GridControl::selectAll()
{
    // As in a plain text box, the caret's place for the next page up or down is kept.
    const bool keptPageCaretY = pageCaretYValid;
    // The anchor goes at the start and the caret at the end, so a later Shift+Left shortens the
    // selection from its end.
    setSelection({{0, 0}, text.end()});
    pageCaretYValid = keptPageCaretY;
}

// Drops the caret, the selection and the mouse's records without calling the view. The pair says
// whether the caret was away from the start and whether there was a selection, so the caller can
// report it.
std::pair<bool, bool> GridControl::forget()
{
    wordOnDoubleClick.reset();
    lineOnTripleClick.reset();
    mightStartDrag = false;
    // Taken before current is reset, or both answers would be false.
    const std::pair moved {current.caret != GridPosition {}, current.hasSelection()};
    current = {};
    pageCaretYValid = false;
    return moved;
}

// The keys

// One step of the caret, as QTextCursor::movePosition takes it. False when it could not move.
bool GridControl::movePosition(GridSelection &s, Move move, MoveMode mode) const
{
    const bool keepAnchor = mode == MoveMode::KeepAnchor;
    GridPosition to = s.caret;
    const std::string_view line = text.row(to.row);
    // Stays -1 for sideways moves, which makes the next Up or Down measure its x afresh from the
    // caret.
    int x = -1;
    switch (move) {
    case Move::Left:
        // Without Shift, Left collapses a selection to its start rather than stepping: with
        // columns 3 to 8 selected the caret lands on 3, not on 2 or 7.
        if (!keepAnchor && s.hasSelection())
            to = s.start();
        else if (to.column > 0)
            --to.column;
        else if (to.row > 0)
            to = {to.row - 1, text.rowLength(to.row - 1)};
        break;
    case Move::Right:
        if (!keepAnchor && s.hasSelection())
            to = s.end();
        else if (to.column < int(line.size()))
            ++to.column;
        else if (to.row < text.lastRow())
            to = {to.row + 1, 0};
        break;
    case Move::WordLeft:
        if (to.column > 0)
            to.column = previousWordStart(line, to.column);
        else if (to.row > 0)
            to = {to.row - 1, text.rowLength(to.row - 1)};
        break;
    case Move::WordRight:
        if (to.column < int(line.size()))
            to.column = nextWordStart(line, to.column);
        else if (to.row < text.lastRow())
            to = {to.row + 1, 0};
        break;
    case Move::Up:
    case Move::Down: {
        const int row = to.row + (move == Move::Up ? -1 : 1);
        // Returns before s is touched, so a selection survives a plain Down on the last row, and
        // the paging loops have their stop.
        if (row < 0 || row > text.lastRow())
            return false;
        // The x of the first vertical step is carried through the following ones. Going down from
        // column 40 through a row of 5 characters puts the caret at that row's end, but the next
        // long row brings it back to about column 40.
        x = s.x >= 0 ? s.x : int(real(view.layout().caretX(s.caret)));
        to = {row, view.layout().xToColumn(row, fixed(x))};
        break;
    }
    case Move::LineStart:
        to.column = 0;
        break;
    case Move::LineEnd:
        to.column = int(line.size());
        break;
    case Move::Start:
        to = {0, 0};
        break;
    case Move::End:
        to = text.end();
        break;
    }
    // Tells of the caret alone. With the anchor at 8 and the caret at 3, a plain Left clears the
    // selection and still returns false.
    const bool moved = to != s.caret;
    s.caret = to;
    if (!keepAnchor)
        s.anchor = to;
    s.x = x;
    return moved;
}

// The keys that move the caret, in the order QWidgetTextControlPrivate::cursorMoveKeyEvent
// tries them.
bool GridControl::caretMoveKeyEvent(const QKeyEvent &event)
{
    struct Binding
    {
        QKeySequence::StandardKey key;
        Move move;
        MoveMode mode;
    };
    constexpr MoveMode Select = MoveMode::KeepAnchor;
    constexpr MoveMode Go = MoveMode::MoveAnchor;
    static const Binding bindings[] = {
        {QKeySequence::MoveToNextChar, Move::Right, Go},
        {QKeySequence::MoveToPreviousChar, Move::Left, Go},
        {QKeySequence::SelectNextChar, Move::Right, Select},
        {QKeySequence::SelectPreviousChar, Move::Left, Select},
        {QKeySequence::SelectNextWord, Move::WordRight, Select},
        {QKeySequence::SelectPreviousWord, Move::WordLeft, Select},
        {QKeySequence::SelectStartOfLine, Move::LineStart, Select},
        {QKeySequence::SelectEndOfLine, Move::LineEnd, Select},
        {QKeySequence::SelectStartOfBlock, Move::LineStart, Select},
        {QKeySequence::SelectEndOfBlock, Move::LineEnd, Select},
        {QKeySequence::SelectStartOfDocument, Move::Start, Select},
        {QKeySequence::SelectEndOfDocument, Move::End, Select},
        {QKeySequence::SelectPreviousLine, Move::Up, Select},
        {QKeySequence::SelectNextLine, Move::Down, Select},
        {QKeySequence::MoveToNextWord, Move::WordRight, Go},
        {QKeySequence::MoveToPreviousWord, Move::WordLeft, Go},
        {QKeySequence::MoveToEndOfBlock, Move::LineEnd, Go},
        {QKeySequence::MoveToStartOfBlock, Move::LineStart, Go},
        {QKeySequence::MoveToNextLine, Move::Down, Go},
        {QKeySequence::MoveToPreviousLine, Move::Up, Go},
        {QKeySequence::MoveToStartOfLine, Move::LineStart, Go},
        {QKeySequence::MoveToEndOfLine, Move::LineEnd, Go},
        {QKeySequence::MoveToStartOfDocument, Move::Start, Go},
        {QKeySequence::MoveToEndOfDocument, Move::End, Go},
    };
    // The first match wins, so the order of the table decides when a platform gives one key to
    // several of these actions.
    const auto found =
        std::ranges::find_if(bindings, [&](const Binding &b) { return event.matches(b.key); });
    if (found == std::end(bindings))
        return false;
    Move move = found->move;
    // Selecting up from the first row or down from the last goes to the end of the text.
    if (found->mode == Select && move == Move::Up && current.caret.row == 0)
        move = Move::Start;
    if (found->mode == Select && move == Move::Down && current.caret.row == text.lastRow())
        move = Move::End;
    // The result of the step is not looked at: a bound key counts as handled even when the caret
    // has nowhere to go, and the caret is still scrolled into view.
    GridSelection s = current;
    movePosition(s, move, found->mode);
    setSelection(s);
    ensureCaretVisible();
    return true;
}

// Scrolls the least that shows a row whole, as QPlainTextEditPrivate::ensureVisible scrolls.
void GridControl::ensureVisible(int row)
{
    // Heights here are measured from the top row, so a row above the view has a negative lineTop.
    const GridLayout l = view.layout();
    const int lineHeight = l.metrics.lineHeight;
    const qreal lineTop = (row - l.top) * lineHeight;
    const qreal lineBottom = lineTop + real(l.metrics.textHeight());
    const qreal height = l.contentHeight();
    if (lineBottom >= l.verticalOffset() + height) {
        // The row goes at the bottom: the top is the last row that leaves it in view.
        qreal h = lineBottom - lineTop;
        // Walks up from the row, adding heights until the view is full or the text begins. With
        // rows and text 20 high, a view of 90 and row 10, it stops at row 6 with h at 100; that is
        // too much, so row 7 becomes the top. A view of 100 would take row 6.
        int first = row, below = row;
        while (h < height && first > 0) {
            below = first;
            --first;
            h += lineHeight;
        }
        // When row 0 would be the top, the margin above it must fit as well.
        const int offset = first == 0 ? -Margin : 0;
        view.scrollToRow(h - offset <= height ? first : below);
    } else if (lineTop < l.verticalOffset()) {
        view.scrollToRow(row);
    }
}

// As QPlainTextEdit::ensureCursorVisible: the caret's row whole, and its column centred when
// it is out of view sideways.
void GridControl::ensureCaretVisible()
{
    const GridLayout before = view.layout();
    const QRect visible(0, 0, before.viewWidth, before.viewHeight);
    QRect r = before.caretRect(current.caret);
    if (r.top() < visible.top() || r.bottom() > visible.bottom())
        ensureVisible(current.caret.row);
    // Asked for again because ensureVisible may have scrolled, which moves the caret's rectangle.
    const GridLayout l = view.layout();
    r = l.caretRect(current.caret);
    // Adding l.left turns the caret's place in the view into one in the whole row. With a view 400
    // wide, left at 100 and the caret at 450, the target is 450 + 100 - 200 = 350, which puts the
    // caret in the middle.
    if (r.left() < visible.left() || r.right() > visible.right())
        view.scrollToX(r.center().x() + l.left - visible.width() / 2);
}

// A page up or down, as QPlainTextEditPrivate::pageUpDown turns it: the view moves to the first
// row not wholly shown, and the caret, when it moves too, keeps its place in the view.
void GridControl::pageUpDown(Move direction, MoveMode mode, PageCaret caret)
{
    const bool moveCaret = caret == PageCaret::Moves;
    GridSelection s = current;
    if (moveCaret) {
        // The caret may have been scrolled out of view; it is brought back first so that its place
        // in the view means something.
        ensureCaretVisible();
        if (!pageCaretYValid)
            pageCaretY = view.layout().caretRectF(s.caret).top() - view.layout().verticalOffset();
    }
    // Kept relative to the view; the offset is added back once the view has scrolled.
    qreal lastY = pageCaretY;
    const qreal height = view.layout().contentHeight();
    if (direction == Move::Down) {
        const qreal visibleBottom = view.layout().verticalOffset() + height;
        int row = view.layout().top;
        qreal h = 0;
        bool atEnd = false;
        // Finds the first row whose bottom is past the view. With rows 20 high, an offset of 0, a
        // height of 90 and row 10 on top, rows 10 to 13 fit and row 14 becomes the top.
        while (h + view.layout().rowHeight(row) <= visibleBottom) {
            if (row == text.lastRow()) {
                atEnd = true;
                // The last row is already whole in view, so there is no scrolling, and a target at
                // the view's bottom sends the caret on to the last row.
                lastY = visibleBottom;
                break;
            }
            h += view.layout().rowHeight(row);
            ++row;
        }
        if (!atEnd)
            view.scrollToRow(row);
        if (moveCaret) {
            lastY += view.layout().verticalOffset();
            // The step comes before the test, so the caret tries to move at least one row, and a
            // step that fails at the last row ends the loop.
            while (movePosition(s, Move::Down, mode) &&
                   view.layout().caretRectF(s.caret).top() < lastY) { }
        }
    } else {
        const qreal visibleTop = view.layout().verticalOffset() - height;
        const int first = view.layout().top;
        int row = first;
        qreal h = 0;
        // Climbs until a view's height has been passed. With rows 20 high, an offset of 0 and a
        // height of 90, it stops five rows up, at -100.
        while (h >= visibleTop) {
            if (row == 0) {
                // With the first row already on top there is nothing to scroll, so the caret goes
                // up to that row instead.
                if (first == 0)
                    lastY = 0;
                break;
            }
            --row;
            h -= view.layout().rowHeight(row);
        }
        // A row that would be cut by the page's far edge is given back: in the example above the
        // view moves four rows, not five. It is kept when giving it back would leave the top where
        // it was, so that a view lower than one row still moves.
        if (0 < visibleTop - h && row + 1 <= text.lastRow() && row + 1 != first)
            ++row;
        view.scrollToRow(row);
        if (moveCaret) {
            lastY += view.layout().verticalOffset();
            while (movePosition(s, Move::Up, mode) &&
                   view.layout().caretRectF(s.caret).top() > lastY) { }
        }
    }
    if (moveCaret) {
        setSelection(s);
        view.restartBlinking();
        ensureCaretVisible();
        if (mode == MoveMode::KeepAnchor)
            view.publishSelection();
        // Must come after setSelection, which clears the flag when the caret moves. The next page
        // key then reuses the same height, and rounding to whole rows does not add up over many
        // pages.
        pageCaretYValid = true;
    }
}

// The mouse

// As QWidgetTextControlPrivate::setCursorPosition: a plain click forgets the word or line a
// double- or triple-click chose.
void GridControl::setCaretPosition(GridPosition p, MoveMode mode)
{
    GridSelection s = current;
    s.caret = p;
    if (mode == MoveMode::MoveAnchor) {
        s.anchor = p;
        wordOnDoubleClick.reset();
        lineOnTripleClick.reset();
    }
    // The next Up or Down must start from where the mouse put the caret, not from an x left by
    // earlier keys.
    s.x = -1;
    setSelection(s);
}

// Back to the word or line first selected, shown as a selection set anew is.
void GridControl::restoreFirstSelection(const GridSelection &s)
{
    setSelection(s);
    view.restartBlinking();
    ensureCaretVisible();
}

// Puts the anchor at the word's start and the caret at its end; extendWordwiseSelection counts on
// that order.
void GridControl::selectWordAt(GridPosition p)
{
    const std::string_view line = text.row(p.row);
    GridSelection word;
    word.anchor = {p.row, startOfWord(line, p.column)};
    word.caret = {p.row, endOfWord(line, word.anchor.column)};
    setSelection(word);
}

// Dragging or Shift+clicking after a double-click selects whole words, as far as the mouse has
// gone past the middle of the word under it (QWidgetTextControlPrivate::extendWordwiseSelection).
void GridControl::extendWordwiseSelection(GridPosition suggested, qreal mouseX)
{
    const GridSelection &word = *wordOnDoubleClick;
    if (word.contains(suggested)) {
        restoreFirstSelection(word);
        return;
    }
    const std::string_view line = text.row(suggested.row);
    const int wordStart = startOfWord(line, suggested.column);
    // At a word's very start, or where there is no word, the selection stays as it was until the
    // mouse goes further.
    if (wordStart == suggested.column)
        return;
    const int wordEnd = endOfWord(line, wordStart);
    if (wordEnd == wordStart)
        return;
    const qreal wordStartX = real(view.layout().caretX({suggested.row, wordStart}));
    const qreal wordEndX = real(view.layout().caretX({suggested.row, wordEnd}));
    // The hit test can give a column in this word while the mouse is beside it, for example past
    // the end of the row.
    if (mouseX < wordStartX || mouseX > wordEndX)
        return;
    GridSelection s;
    // The anchor changes sides so that the first word stays selected. With columns 10 to 15
    // double-clicked, dragging left anchors at 15 and dragging right anchors at 10.
    s.anchor = suggested < word.caret ? word.end() : word.start();
    // The nearer edge wins: over a word from x 200 to 260, a mouse at 220 puts the caret before it
    // and one at 240 after it.
    s.caret = {suggested.row, mouseX - wordStartX < wordEndX - mouseX ? wordStart : wordEnd};
    setSelection(s);
    view.publishSelection();
}

// And after a triple-click, whole rows with the line break after them
// (QWidgetTextControlPrivate::extendBlockwiseSelection).
void GridControl::extendBlockwiseSelection(GridPosition suggested)
{
    const GridSelection &block = *lineOnTripleClick;
    if (block.contains(suggested)) {
        restoreFirstSelection(block);
        return;
    }
    GridSelection s;
    // Going up, the anchor is the end of the first row selected, so that row stays in the
    // selection; going down, it is its start.
    if (suggested < block.caret) {
        s.anchor = block.end();
        s.caret = {suggested.row, 0};
    } else {
        s.anchor = block.start();
        s.caret = text.wholeRow(suggested.row).caret;
    }
    setSelection(s);
    view.publishSelection();
}

// As QWidgetTextControlPrivate::mousePressEvent.
bool GridControl::mousePressEvent(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                  QPointF pos)
{
    mightStartDrag = false;
    if (button != Qt::LeftButton)
        return false;
    mousePressPos = pos.toPoint();
    mousePressed = true;
    // A press soon after a double-click, and near it, is the third click. Its row is taken from
    // the caret the double-click left, not from a new hit test.
    if (!tripleClickDeadline.hasExpired() &&
        (pos - tripleClickPoint).toPoint().manhattanLength() < QApplication::startDragDistance()) {
        setSelection(text.wholeRow(current.caret.row));
        // Copied from current rather than from wholeRow, so it holds the clamped selection
        // actually made.
        lineOnTripleClick = current;
        // A default deadline has already expired, so a fourth press is treated as a plain one.
        tripleClickDeadline = QDeadlineTimer();
        return true;
    }
    const GridPosition hit = view.layout().hitTest(pos);
    // Rows are tried before words, because a triple-click leaves the word of its double-click
    // recorded too. An empty record, as from a double-click on an empty row, falls through to a
    // plain extension.
    if (modifiers == Qt::ShiftModifier) {
        if (lineOnTripleClick && lineOnTripleClick->hasSelection())
            extendBlockwiseSelection(hit);
        else if (wordOnDoubleClick && wordOnDoubleClick->hasSelection())
            extendWordwiseSelection(hit, pos.x());
        else
            setCaretPosition(hit, MoveMode::KeepAnchor);
        return true;
    }
    if (current.hasSelection() && current.contains(hit)) {
        // A press on the selection may be the start of dragging it elsewhere.
        mightStartDrag = true;
        // The caret is left alone for now; mouseReleaseEvent places it if no drag came of the
        // press.
        return true;
    }
    setCaretPosition(hit, MoveMode::MoveAnchor);
    return true;
}

// Returns false when the move turned into a drag, and true otherwise.
bool GridControl::mouseMoveEvent(QPointF pos)
{
    // The release between two clicks clears mousePressed and a double-click does not set it again,
    // so these records are what let a drag after a double-click extend the selection.
    const bool words = wordOnDoubleClick && wordOnDoubleClick->hasSelection();
    const bool wholeRows = lineOnTripleClick && lineOnTripleClick->hasSelection();
    if (!(mousePressed || mightStartDrag || words || wholeRows))
        return true;
    if (mightStartDrag) {
        if ((pos.toPoint() - mousePressPos).manhattanLength() <= QApplication::startDragDistance())
            return true;
        // Nothing is left of the press once the drag has ended: no drag to start again.
        mousePressed = false;
        mightStartDrag = false;
        view.startDrag();
        return false;
    }
    const GridPosition hit = view.layout().hitTest(pos);
    if (wholeRows)
        extendBlockwiseSelection(hit);
    else if (words)
        extendWordwiseSelection(hit, pos.x());
    else if (mousePressed)
        setCaretPosition(hit, MoveMode::KeepAnchor);
    return true;
}

void GridControl::mouseReleaseEvent(Qt::MouseButton button, QPointF pos)
{
    // The press was on the selection and no drag followed, so it was a click after all: the caret
    // goes there. Clearing mousePressed first skips the publishing below.
    if (mightStartDrag && button == Qt::LeftButton) {
        mousePressed = false;
        putCaret(view.layout().hitTest(pos));
    }
    if (mousePressed) {
        mousePressed = false;
        view.publishSelection();
    }
}

bool GridControl::mouseDoubleClickEvent(Qt::MouseButton button, QPointF pos)
{
    if (button != Qt::LeftButton)
        return false;
    mightStartDrag = false;
    const GridPosition hit = view.layout().hitTest(pos);
    putCaret(hit);
    const bool onText = text.rowLength(hit.row) > 0;
    if (onText)
        selectWordAt(hit);
    // Recorded even on an empty row, where the selection is empty; the code that extends by words
    // checks for that.
    wordOnDoubleClick = current;
    tripleClickPoint = pos;
    // Arms the test in mousePressEvent that recognises a third click.
    tripleClickDeadline = QDeadlineTimer(QApplication::doubleClickInterval());
    if (onText)
        view.publishSelection();
    return true;
}

} // namespace vcl
