#pragma once

// The grid's editing with no widget, as QWidgetTextControl is a plain text box's: the caret and
// the selection, the keys that move them, the page moves, and the mouse's presses, double and
// triple clicks and drags, worked out on the text and a layout of it. The view it serves scrolls,
// paints, blinks the caret and holds the clipboard; it hands the control its events.

#include "vcl/grid/layout.h"
#include "vcl/grid/text.h"

#include <QDeadlineTimer>
#include <QPoint>
#include <QPointF>

#include <optional>
#include <utility>

class QKeyEvent;

namespace vcl {

class GridControl
{
public:
    // A step of the caret, as QTextCursor::MoveOperation names them.
    enum class Move { Left, Right, WordLeft, WordRight, Up, Down, LineStart, LineEnd, Start, End };
    // Whether the anchor stays where it is while the caret moves, as QTextCursor::MoveMode.
    enum class MoveMode { MoveAnchor, KeepAnchor };
    // Whether a page turned moves the caret with the view, or the view alone.
    enum class PageCaret { Moves, Stays };

    // What the control asks of the view it serves.
    class View
    {
    public:
        // Where rows and cells are now; asked afresh after each scroll.
        virtual GridLayout layout() const = 0;
        // Scrolls so that row is the first in view, and the view x pixels right.
        virtual void scrollToRow(int row) = 0;
        virtual void scrollToX(int x) = 0;
        // The caret or the selection changed: repaint and tell.
        virtual void selectionChanged(bool caretMoved, bool selectionMoved) = 0;
        // The caret shown at once after a move, then blinking again.
        virtual void restartBlinking() = 0;
        // The selection goes on the primary selection, where the system has one.
        virtual void publishSelection() = 0;
        // The selection starts being dragged elsewhere; the drag takes the rest of the press.
        virtual void startDrag() = 0;

    protected:
        ~View() = default;
    };

    GridControl(const GridText &text, View &view) : text(text), view(view) { }

    const GridSelection &selection() const { return current; }
    // Sets the caret and selection, clamped to the text, with the repaint and signals it brings.
    void setSelection(const GridSelection &next);
    // The caret at p with nothing selected.
    void putCaret(GridPosition p) { setSelection(GridSelection::at(p)); }
    // Everything, keeping the caret's place for the next page up or down.
    void selectAll();
    // New lines: the caret and selection back at the start, with what a click or a page move
    // kept of the old ones. Returns whether the caret and the selection moved.
    std::pair<bool, bool> forget();

    // One step of the caret, as QTextCursor::movePosition takes it. False when it could not move.
    bool movePosition(GridSelection &s, Move move, MoveMode mode) const;
    // A key that moves the caret; false for any other.
    bool caretMoveKeyEvent(const QKeyEvent &event);
    // A page up or down, by key or by the bar's page areas.
    void pageUpDown(Move direction, MoveMode mode, PageCaret caret);
    void ensureVisible(int row);
    void ensureCaretVisible();

    // The mouse, its points in content coordinates, as QWidgetTextControlPrivate's handlers of
    // the same names take it. A press or double-click of another button than the left is not
    // the control's: those return false.
    bool mousePressEvent(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);
    // A move with the left button held. Returns false once it has started a drag of the
    // selection: the drag takes the rest of the press, its release included.
    bool mouseMoveEvent(QPointF pos);
    void mouseReleaseEvent(Qt::MouseButton button, QPointF pos);
    bool mouseDoubleClickEvent(Qt::MouseButton button, QPointF pos);

private:
    void setCaretPosition(GridPosition p, MoveMode mode);
    void restoreFirstSelection(const GridSelection &s);
    void selectWordAt(GridPosition p);
    void extendWordwiseSelection(GridPosition suggested, qreal mouseX);
    void extendBlockwiseSelection(GridPosition suggested);

    const GridText &text;
    View &view;
    GridSelection current;
    // Where the caret stood in the view at the last page move, kept for the next.
    qreal pageCaretY = 0;
    bool pageCaretYValid = false;

    bool mousePressed = false;
    bool mightStartDrag = false;
    QPoint mousePressPos;
    std::optional<GridSelection> wordOnDoubleClick, lineOnTripleClick;
    // A press this soon after a double-click, and near it, is a triple-click.
    QDeadlineTimer tripleClickDeadline;
    QPointF tripleClickPoint;
};

} // namespace vcl
