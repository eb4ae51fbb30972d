#include "vcl/grid/painter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vcl {

using namespace grid_units;

void GridPainter::setFont(const QFont &newFont, QPaintDevice *newDevice)
{
    font = newFont;
    device = newDevice;
    // One character laid out as the text box lays out its lines gives the cell and the line.
    QTextLayout layout(QStringLiteral("0"), font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    m.cell = std::max<Fixed>(1, fixed(line.naturalTextWidth()));
    m.ascent = fixed(line.ascent());
    m.descent = fixed(line.descent());
    m.leading = fixed(line.leading());
    m.lineHeight = std::max(1, int(line.height()));
    m.caretWidth = QApplication::style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr);
    glyphs = {};
    overhangs = {};
    rawFonts.clear();
}

// How far a character's glyph reaches right of its cell. A text line ending in it is that much
// wider, which its scroll range and selection take in; spaces reach nowhere.
Fixed GridPainter::overhang(uchar c)
{
    std::optional<Fixed> &known = overhangs[c];
    if (!known) {
        const QChar character(c);
        known = character.isSpace() || !character.isPrint()
            ? 0
            : std::max<Fixed>(0, -fixed(QFontMetricsF(font).rightBearing(character)));
    }
    return *known;
}

Fixed GridPainter::rowWidth(std::string_view text)
{
    return text.empty() ? 0 : Fixed(text.size()) * m.cell + overhang(uchar(text.back()));
}

// The glyph of each character, found once per font by laying the character out alone: the
// font that draws it may be a fallback, as in a text layout.
const GridPainter::Glyph &GridPainter::glyphFor(uchar c)
{
    Glyph &glyph = glyphs[c];
    if (glyph.resolved)
        return glyph;
    const QChar character(c);
    if (!character.isPrint() || character.isSpace()) {
        glyph.resolved = true;
        return glyph;
    }
    // Marked found only once it is: a paint that runs out of memory on the way leaves the
    // character to be looked up again, not undrawn from then on.
    QTextLayout layout(QString(character), font, device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || runs.front().glyphIndexes().isEmpty()) {
        glyph.resolved = true;
        return glyph;
    }
    const QRawFont rawFont = runs.front().rawFont();
    auto known = std::ranges::find(rawFonts, rawFont);
    if (known == rawFonts.end()) {
        // The font's runs before the font: there is never a font without them.
        runIndexes.resize(rawFonts.size() + 1);
        runPositions.resize(rawFonts.size() + 1);
        rawFonts.push_back(rawFont);
        known = rawFonts.end() - 1;
    }
    glyph.font = int(known - rawFonts.begin());
    glyph.index = runs.front().glyphIndexes().front();
    glyph.resolved = true;
    return glyph;
}

void GridPainter::drawGlyphs(QPainter &painter, const Row &row, int from, int to, qreal baseline,
                             const QColor &color)
{
    // There may be more runs than fonts, where memory ran out between making them.
    for (std::size_t i = 0; i < rawFonts.size(); ++i) {
        runIndexes[i].clear();
        runPositions[i].clear();
    }
    for (int column = from; column < to; ++column) {
        const Glyph &glyph = glyphFor(uchar(row.text[std::size_t(column)]));
        if (glyph.font < 0)
            continue;
        runIndexes[std::size_t(glyph.font)].append(glyph.index);
        runPositions[std::size_t(glyph.font)].append({real(row.x + column * m.cell), baseline});
    }
    painter.setPen(color);
    for (std::size_t i = 0; i < rawFonts.size(); ++i) {
        if (runIndexes[i].isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(rawFonts[i]);
        run.setGlyphIndexes(runIndexes[i]);
        run.setPositions(runPositions[i]);
        painter.drawGlyphRun(QPointF(), run);
    }
}

void GridPainter::paintRow(QPainter &painter, const Frame &frame, const Row &row)
{
    const QColor textColor = frame.palette.color(frame.textGroup, QPalette::Text);
    const int length = int(row.text.size());
    const Fixed height = m.textHeight();
    const qreal baseline = real(fixed(row.y) + m.ascent + std::max<Fixed>(0, m.leading));
    const QRectF clip(frame.exposed);

    // The cells in view, and one more each side for glyphs that reach past their cell.
    const int from =
        int(std::clamp<Fixed>((fixed(frame.exposed.left()) - row.x) / m.cell - 1, 0, length));
    const int to =
        int(std::clamp<Fixed>((fixed(frame.exposed.right() + 1) - row.x) / m.cell + 2, 0, length));

    // The selection's part of this row, counting the line break after it, as QTextLine::draw
    // fills it.
    QPainterPath region;
    region.setFillRule(Qt::WindingFill);
    const qsizetype start = row.selectionStart;
    const qsizetype end = row.selectionEnd;
    if (start < end && start < length + 1 && end > 0) {
        QRectF lineRect(real(row.x), row.y, real(rowWidth(row.text)), real(height));
        lineRect.setBottom(std::ceil(lineRect.bottom()));
        const QRectF bounds = lineRect & clip;
        if (length > 0 && (start >= 0 || end < length + 1)) {
            const qsizetype first = std::max<qsizetype>(start, 0);
            const qsizetype last = std::min<qsizetype>(end, length);
            if (first < last) {
                const QRectF selected(real(row.x + first * m.cell), row.y,
                                      real((last - first) * m.cell), real(height));
                region.addRect((bounds & selected).toAlignedRect());
            }
        } else {
            region.addRect(bounds);
        }
        // A selection that goes on past the line break shows it as a narrow bar after the row.
        if (end >= length + 1)
            region.addRect(
                QRectF(lineRect.right(), lineRect.top(), lineRect.height() / 4, lineRect.height()) &
                clip);
    }

    if (region.isEmpty()) {
        drawGlyphs(painter, row, from, to, baseline, textColor);
    } else {
        const QPen pen = painter.pen();
        painter.setPen(Qt::NoPen);
        painter.setBrush(frame.palette.brush(frame.selectionGroup, QPalette::Highlight));
        painter.drawPath(region);
        painter.setPen(pen);
        painter.setBrush(QBrush());

        painter.save();
        painter.setClipPath(region, Qt::IntersectClip);
        drawGlyphs(painter, row, from, to, baseline,
                   frame.palette.brush(frame.selectionGroup, QPalette::HighlightedText).color());
        painter.restore();

        painter.save();
        QRectF bounds(real(frame.textLeft), row.y, 0, std::ceil(real(height)));
        bounds.setRight(INT_MAX / 256);
        QPainterPath rest;
        rest.addRect(bounds & clip);
        painter.setClipPath(rest - region, Qt::IntersectClip);
        drawGlyphs(painter, row, from, to, baseline, textColor);
        painter.restore();
    }

    if (row.caret)
        drawCaret(painter, row, textColor);
}

// The caret inverts what is under it, as QTextLayout::drawCursor draws it.
void GridPainter::drawCaret(QPainter &painter, const Row &row, const QColor &color) const
{
    const qreal caretX = real(row.x + *row.caret * m.cell);
    const qreal caretY = real(fixed(row.y) + std::max<Fixed>(0, m.leading));
    const qreal caretHeight = real(m.ascent + m.descent);
    painter.setPen(color);
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    const QTransform &device = painter.deviceTransform();
    const qreal scale = device.m11();
    if (device.type() != QTransform::TxScale || std::trunc(scale) == scale) {
        painter.fillRect(QRectF(caretX, caretY, m.caretWidth, caretHeight), painter.pen().brush());
    } else {
        // A fractional scale rounds a thin rectangle unevenly: a cosmetic line keeps its width.
        const QPen textPen = painter.pen();
        QPen line(textPen.brush(), qRound(m.caretWidth * scale), Qt::SolidLine, Qt::FlatCap);
        line.setCosmetic(true);
        const qreal centre = caretX + qreal(m.caretWidth) / 2;
        painter.setPen(line);
        painter.drawLine(QPointF(centre, caretY), QPointF(centre, std::ceil(caretY + caretHeight)));
        painter.setPen(textPen);
    }
    painter.setCompositionMode(mode);
}

} // namespace vcl
