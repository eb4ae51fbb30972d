#pragma once

// Where the grid's rows and cells are in its view, as a plain text box of the same font and
// size lays out its lines (QPlainTextDocumentLayout): a value made afresh for each question,
// from the text, the font's cell and the view's size and scroll place. Zoomed out, the rows are
// laid out in the font's own lengths (content coordinates) and shown at a scale below one.

#include "vcl/grid/text.h"
#include "vcl/grid/units.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace vcl {

struct GridLayout
{
    using Fixed = grid_units::Fixed;

    // The margin the plain text box keeps around its text.
    static constexpr int Margin = 4;

    const GridText &text;
    const GridMetrics &metrics;
    // The view's size in its own pixels.
    int viewWidth, viewHeight;
    // The first row in view, and how far the view is scrolled right, in the view's pixels.
    int top, left;
    // Whether rows narrower than the view are to be centred in it.
    bool centred;
    // The widest row's width, with what its last glyph reaches past its cell.
    Fixed widest;
    // View pixels to a pixel of content: 1 but when zoomed out below the font's own size.
    qreal scale = 1;

    // The view's size in content coordinates.
    qreal contentWidth() const { return viewWidth / scale; }
    qreal contentHeight() const { return viewHeight / scale; }
    // The content offset above the first visible row: the top margin when scrolled to the top.
    int verticalOffset() const { return top == 0 ? -Margin : 0; }
    // A point in the view in content coordinates, as QPlainTextEditPrivate::mapToContents.
    QPointF mapToContents(QPointF point) const
    {
        return {(point.x() + left) / scale, point.y() / scale + verticalOffset()};
    }
    // A row's top in the view.
    qreal rowY(int row) const
    {
        return ((row - top) * metrics.lineHeight - verticalOffset()) * scale;
    }
    // The last row takes the bottom margin too.
    int rowHeight(int row) const
    {
        return metrics.lineHeight + (row == text.lastRow() ? Margin : 0);
    }
    bool centredNow() const;
    // Where a row's first character starts, in content coordinates (not scrolled).
    Fixed lineX(int row) const;
    // Where the caret stands before a position, as QTextLine::cursorToX.
    Fixed caretX(GridPosition p) const { return lineX(p.row) + p.column * metrics.cell; }
    int xToColumn(int row, Fixed x) const;
    // In content coordinates.
    qreal documentWidth() const;
    // The height of all rows and both margins, in content coordinates.
    qreal documentHeight() const;
    // The caret's rectangle in content coordinates, relative to the top row's top.
    QRectF caretRectF(GridPosition p) const;
    // The same in the view.
    QRect caretRect(GridPosition p) const;
    GridPosition hitTest(QPointF point) const;
    // A cell in the view, and the cell under a point of it.
    QRect cellRect(GridPosition p) const;
    GridPosition cellAt(QPoint point) const;
};

} // namespace vcl
