#pragma once

// Paints the grid's rows as a plain text box paints its lines (QPlainTextEdit::paintEvent, then
// QTextLayout::draw and drawCursor): the same glyph positions, selection and caret, so that the
// pixels are the same. It knows nothing of scrolling or of the text as a whole: each row comes
// with its place, its part of the selection and its caret.

#include "vcl/grid/units.h"

#include <QFont>
#include <QList>
#include <QPalette>
#include <QPointF>
#include <QRawFont>
#include <QRect>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;
class QPaintDevice;

namespace vcl {

class GridPainter
{
public:
    using Fixed = grid_units::Fixed;

    // Measures the font as laid out for device, and forgets the glyphs of the last one.
    void setFont(const QFont &font, QPaintDevice *device);
    const GridMetrics &metrics() const { return m; }
    // How wide a row is: its cells, and what its last glyph reaches past its cell.
    Fixed rowWidth(std::string_view text);

    // What every row of one paint shares.
    struct Frame
    {
        const QPalette &palette;
        // The text's colours, and the selection's: active while the grid has the focus.
        QPalette::ColorGroup textGroup;
        QPalette::ColorGroup selectionGroup;
        QRect exposed;
        // The left edge of the text area, past which the rest of a selected row is clipped.
        Fixed textLeft;
    };
    // One row: where it is in the viewport, the part of the selection on it as offsets from
    // the row's start (either may lie outside the row; the line break is at its length), and the
    // caret's column when the caret is shown on it.
    struct Row
    {
        std::string_view text;
        int y;
        Fixed x;
        qsizetype selectionStart = 0, selectionEnd = 0;
        std::optional<int> caret;
    };
    void paintRow(QPainter &painter, const Frame &frame, const Row &row);

private:
    struct Glyph
    {
        bool resolved = false;
        int font = -1;
        quint32 index = 0;
    };
    const Glyph &glyphFor(uchar c);
    Fixed overhang(uchar c);
    void drawGlyphs(QPainter &painter, const Row &row, int from, int to, qreal baseline,
                    const QColor &color);
    void drawCaret(QPainter &painter, const Row &row, const QColor &color) const;

    QFont font;
    QPaintDevice *device = nullptr;
    GridMetrics m;
    std::array<Glyph, 256> glyphs;
    std::array<std::optional<Fixed>, 256> overhangs;
    std::vector<QRawFont> rawFonts;
    // One run of glyphs per font, reused from row to row.
    std::vector<QList<quint32>> runIndexes;
    std::vector<QList<QPointF>> runPositions;
};

} // namespace vcl
