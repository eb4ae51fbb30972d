#pragma once

// The grid's lengths, and a font's cell and line in them: what the layout, the control and the
// painter share, with no painting in it.

#include <QtGlobal>

#include <algorithm>

namespace vcl {

// Lengths in 64ths of a pixel, as Qt's text layout counts them: glyphs, selections and the caret
// placed in these units land on the very pixels a text layout gives them.
namespace grid_units {

using Fixed = qint64;
constexpr Fixed fixed(int pixels)
{
    return Fixed(pixels) * 64;
}
inline qreal real(Fixed value)
{
    return qreal(value) / 64;
}
inline Fixed fixed(qreal value)
{
    return qRound64(value * 64);
}
// Qt's fixed-point division truncates.
constexpr Fixed half(Fixed value)
{
    return value / 2;
}

} // namespace grid_units

// A font's cell and line, as a text line of one character has them.
struct GridMetrics
{
    using Fixed = grid_units::Fixed;

    Fixed cell = 1;
    Fixed ascent = 0, descent = 0, leading = 0;
    int lineHeight = 1;
    int caretWidth = 1;

    // The height of a row's text, leading included, as QTextLine::height() counts it.
    Fixed textHeight() const { return ascent + descent + std::max<Fixed>(0, leading); }
};

} // namespace vcl
