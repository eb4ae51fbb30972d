#include "vcl/grid/layout.h"

#include <algorithm>
#include <cmath>

namespace vcl {

using namespace grid_units;

// Centred only when the widest line fits, margins and all: a wider centred line would begin
// left of the box, where no scrolling reaches it.
bool GridLayout::centredNow() const
{
    return centred && widest + fixed(2 * Margin) <= fixed(contentWidth());
}

Fixed GridLayout::lineX(int row) const
{
    Fixed x = fixed(Margin);
    if (centredNow())
        x += half(fixed(contentWidth() - 2 * Margin) - text.rowLength(row) * metrics.cell);
    return x;
}

// The column nearest to x in a row, ties going left, as QTextLine::xToCursor finds it.
int GridLayout::xToColumn(int row, Fixed x) const
{
    const int length = text.rowLength(row);
    const Fixed cell = metrics.cell;
    x -= lineX(row);
    if (length == 0 || x <= 0)
        return 0;
    if (x >= length * cell)
        return length;
    const Fixed column = x / cell;
    return int(column + (2 * (x - column * cell) > cell ? 1 : 0));
}

qreal GridLayout::documentWidth() const
{
    return std::max<qreal>(contentWidth(), real(widest) + 2 * Margin);
}

qreal GridLayout::documentHeight() const
{
    return qreal(text.rowCount()) * metrics.lineHeight + 2 * Margin;
}

QRectF GridLayout::caretRectF(GridPosition p) const
{
    return {real(caretX(p)), qreal((p.row - top) * metrics.lineHeight), qreal(metrics.caretWidth),
            qreal(metrics.lineHeight)};
}

// The caret keeps its width at any scale, and a line's height of at least a pixel.
QRect GridLayout::caretRect(GridPosition p) const
{
    const QRectF r = caretRectF(p);
    return QRectF(r.x() * scale - left, (r.y() - verticalOffset()) * scale, r.width(),
                  std::max<qreal>(1, r.height() * scale))
        .toRect();
}

// The place a point in content coordinates falls on, as QPlainTextDocumentLayout::hitTest finds
// it: above the first row is its start, below a row's text or the last row is that row's end.
GridPosition GridLayout::hitTest(QPointF point) const
{
    const int lineHeight = metrics.lineHeight;
    const int rows = int(std::floor(point.y() / lineHeight));
    const int row = std::clamp(top + rows, 0, text.lastRow());
    const qreal y = point.y() - (row - top) * lineHeight;
    if (y < 0)
        return {row, 0};
    if (y >= real(metrics.textHeight()))
        return {row, text.rowLength(row)};
    return {row, xToColumn(row, fixed(point.x()))};
}

QRect GridLayout::cellRect(GridPosition position) const
{
    const GridPosition p = text.clamped(position);
    return QRectF(real(caretX(p)) * scale - left, rowY(p.row), real(metrics.cell) * scale,
                  metrics.lineHeight * scale)
        .toRect();
}

GridPosition GridLayout::cellAt(QPoint point) const
{
    const QPointF content = mapToContents(point);
    const int row =
        std::clamp(top + int(std::floor(content.y() / metrics.lineHeight)), 0, text.lastRow());
    const Fixed x = fixed(content.x()) - lineX(row);
    const Fixed column = x < 0 ? -1 : x / metrics.cell;
    return {row, int(std::clamp<Fixed>(column, 0, text.rowLength(row)))};
}

} // namespace vcl
